// The one program: the fixed-function lighting of the original device,
// per vertex, in world space.
#include "platform/gl_device.h"

#include <cstdio>

static const char* const vertexSource = R"(#version 330 core
layout(location = 0) in vec3 inPosition;
layout(location = 1) in vec3 inNormal;
layout(location = 2) in vec2 inUv;

uniform mat4 world;
uniform mat4 view;
uniform mat4 projection;
uniform vec4 materialDiffuse;
uniform vec4 materialAmbient;
uniform vec4 materialEmissive;
uniform vec3 globalAmbient;
uniform int lightOn;
uniform vec3 lightPosition;
uniform vec3 lightDiffuse;
uniform vec3 lightAmbient;
uniform float lightRange;
uniform vec3 lightAttenuation;

out vec4 litColor;
out vec2 uv;

void main()
{
    vec4 worldPosition = world * vec4(inPosition, 1.0);
    vec3 normal = normalize(mat3(world) * inNormal);
    vec3 color = materialEmissive.rgb + globalAmbient * materialAmbient.rgb;
    if (lightOn != 0) {
        vec3 toLight = lightPosition - worldPosition.xyz;
        float distance = length(toLight);
        if (distance <= lightRange) {
            float d = lightAttenuation.x + lightAttenuation.y * distance
                    + lightAttenuation.z * distance * distance;
            float attenuation = d > 0.0 ? 1.0 / d : 1.0;
            vec3 direction = distance > 0.0 ? toLight / distance : vec3(0.0);
            float lambert = max(dot(normal, direction), 0.0);
            color += attenuation * (materialDiffuse.rgb * lightDiffuse * lambert
                                    + materialAmbient.rgb * lightAmbient);
        }
    }
    litColor = vec4(clamp(color, 0.0, 1.0), materialDiffuse.a);
    uv = inUv;
    gl_Position = projection * view * worldPosition;
    // The projection maps depth to [0, 1]; GL clips to [-1, 1].
    gl_Position.z = 2.0 * gl_Position.z - gl_Position.w;
}
)";

static const char* const fragmentSource = R"(#version 330 core
in vec4 litColor;
in vec2 uv;
uniform int textured;
uniform sampler2D sampler;
out vec4 fragColor;

void main()
{
    fragColor = textured != 0 ? litColor * texture(sampler, uv) : litColor;
}
)";

static GLuint compileShader(GLenum kind, const char* source, char* error, size_t errorSize)
{
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[512] = "";
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        std::snprintf(error, errorSize, "cannot compile the %s shader: %s",
                      kind == GL_VERTEX_SHADER ? "vertex" : "fragment", log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

int glBuildLightingProgram(GlLightingProgram* out, char* error, size_t errorSize)
{
    *out = GlLightingProgram{};
    const GLuint vertex = compileShader(GL_VERTEX_SHADER, vertexSource, error, errorSize);
    if (!vertex) {
        return -1;
    }
    const GLuint fragment = compileShader(GL_FRAGMENT_SHADER, fragmentSource, error, errorSize);
    if (!fragment) {
        glDeleteShader(vertex);
        return -1;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[512] = "";
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        std::snprintf(error, errorSize, "cannot link the lighting program: %s", log);
        glDeleteProgram(program);
        return -1;
    }
    out->program = program;
    out->world = glGetUniformLocation(program, "world");
    out->view = glGetUniformLocation(program, "view");
    out->projection = glGetUniformLocation(program, "projection");
    out->materialDiffuse = glGetUniformLocation(program, "materialDiffuse");
    out->materialAmbient = glGetUniformLocation(program, "materialAmbient");
    out->materialEmissive = glGetUniformLocation(program, "materialEmissive");
    out->globalAmbient = glGetUniformLocation(program, "globalAmbient");
    out->lightOn = glGetUniformLocation(program, "lightOn");
    out->lightPosition = glGetUniformLocation(program, "lightPosition");
    out->lightDiffuse = glGetUniformLocation(program, "lightDiffuse");
    out->lightAmbient = glGetUniformLocation(program, "lightAmbient");
    out->lightRange = glGetUniformLocation(program, "lightRange");
    out->lightAttenuation = glGetUniformLocation(program, "lightAttenuation");
    out->textured = glGetUniformLocation(program, "textured");
    out->sampler = glGetUniformLocation(program, "sampler");
    return 0;
}
