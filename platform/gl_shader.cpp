// The one program: the fixed-function lighting of the original device,
// per vertex, in world space.
#include "platform/gl_device.h"

#include <cstdio>

static const char* const vertexSource = R"(layout(location = 0) in vec3 inPosition;
layout(location = 1) in vec3 inNormal;
layout(location = 2) in vec2 inUv;
layout(location = 3) in vec4 inColor;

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
    // Vertex colours, where the mesh has them, light in place of the
    // material's diffuse colour.
    vec4 diffuse = inColor.a < 0.0 ? materialDiffuse : inColor;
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
            color += attenuation * (diffuse.rgb * lightDiffuse * lambert
                                    + materialAmbient.rgb * lightAmbient);
        }
    }
    litColor = vec4(clamp(color, 0.0, 1.0), diffuse.a);
    uv = inUv;
    gl_Position = projection * view * worldPosition;
    // The projection maps depth to [0, 1]; GL clips to [-1, 1].
    gl_Position.z = 2.0 * gl_Position.z - gl_Position.w;
}
)";

static const char* const fragmentSource = R"(in vec4 litColor;
in vec2 uv;
uniform int textured;
uniform sampler2D sampler;
out vec4 fragColor;

void main()
{
    fragColor = textured != 0 ? litColor * texture(sampler, uv) : litColor;
}
)";

static const char* const pixelVertexSource = R"(layout(location = 0) in vec3 inPosition;
layout(location = 1) in vec3 inNormal;
layout(location = 2) in vec2 inUv;
layout(location = 3) in vec4 inColor;

uniform mat4 world;
uniform mat4 view;
uniform mat4 projection;
uniform vec4 materialDiffuse;

out vec4 diffuse;
out vec3 worldPosition;
out vec3 worldNormal;
out vec3 eyePosition;
out vec2 uv;

void main()
{
    vec4 p = world * vec4(inPosition, 1.0);
    diffuse = inColor.a < 0.0 ? materialDiffuse : inColor;
    worldPosition = p.xyz;
    worldNormal = mat3(world) * inNormal;
    // The view matrix is a rotation and a translation: its inverse is cheap.
    eyePosition = -(transpose(mat3(view)) * view[3].xyz);
    uv = inUv;
    gl_Position = projection * view * p;
    gl_Position.z = 2.0 * gl_Position.z - gl_Position.w;
}
)";

static const char* const pixelFragmentSource = R"(in vec4 diffuse;
in vec3 worldPosition;
in vec3 worldNormal;
in vec3 eyePosition;
in vec2 uv;

uniform vec4 materialDiffuse;
uniform vec4 materialAmbient;
uniform vec4 materialEmissive;
uniform vec4 materialSpecular;
uniform float materialPower;
uniform vec3 globalAmbient;
uniform int lightOn;
uniform vec3 lightPosition;
uniform vec3 lightDiffuse;
uniform vec3 lightSpecular;
uniform vec3 lightAmbient;
uniform float lightRange;
uniform vec3 lightAttenuation;
uniform int textured;
uniform sampler2D sampler;
out vec4 fragColor;

void main()
{
    vec3 normal = normalize(worldNormal);
    vec3 toEye = normalize(eyePosition - worldPosition);
    vec3 color = materialEmissive.rgb + globalAmbient * materialAmbient.rgb;
    vec3 highlight = vec3(0.0);
    if (lightOn != 0) {
        vec3 toLight = lightPosition - worldPosition;
        float distance = length(toLight);
        if (distance <= lightRange) {
            float d = lightAttenuation.x + lightAttenuation.y * distance
                    + lightAttenuation.z * distance * distance;
            float attenuation = d > 0.0 ? 1.0 / d : 1.0;
            vec3 direction = distance > 0.0 ? toLight / distance : vec3(0.0);
            float lambert = max(dot(normal, direction), 0.0);
            color += attenuation * (diffuse.rgb * lightDiffuse * lambert
                                    + materialAmbient.rgb * lightAmbient);
            if (lambert > 0.0 && materialPower > 0.0) {
                vec3 halfway = normalize(direction + toEye);
                highlight = attenuation * materialSpecular.rgb * lightSpecular
                          * pow(max(dot(normal, halfway), 0.0), materialPower);
            }
        }
    }
    vec4 base = vec4(clamp(color, 0.0, 1.0), diffuse.a);
    if (textured != 0) {
        base *= texture(sampler, uv);
    }
    // The room as a dim floor below and a lit ceiling above, stronger at
    // grazing angles; only where the material is glossy.
    float room = 0.0;
    if (materialPower > 0.0) {
        vec3 r = reflect(-toEye, normal);
        float facing = 1.0 - max(dot(normal, toEye), 0.0);
        float fresnel = 0.04 + 0.5 * facing * facing * facing;
        room = fresnel * mix(0.08, 0.45, clamp(r.y * 0.5 + 0.5, 0.0, 1.0));
    }
    fragColor = vec4(base.rgb * (1.0 - room) + vec3(room) * vec3(1.0, 0.95, 0.85) + highlight,
                     base.a);
}
)";

// One source for desktop GL and WebGL2: only the version line and the
// fragment shader's default precision differ.
#ifdef __EMSCRIPTEN__
static const char* const versionLine = "#version 300 es\nprecision highp float;\n";
#else
static const char* const versionLine = "#version 330 core\n";
#endif

static GLuint compileShader(GLenum kind, const char* source, char* error, size_t errorSize)
{
    const GLuint shader = glCreateShader(kind);
    const char* const parts[2] = {versionLine, source};
    glShaderSource(shader, 2, parts, nullptr);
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

GLuint glLinkShaders(const char* vertexText, const char* fragmentText, char* error,
                    size_t errorSize)
{
    const GLuint vertex = compileShader(GL_VERTEX_SHADER, vertexText, error, errorSize);
    if (!vertex) {
        return 0;
    }
    const GLuint fragment = compileShader(GL_FRAGMENT_SHADER, fragmentText, error, errorSize);
    if (!fragment) {
        glDeleteShader(vertex);
        return 0;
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
        std::snprintf(error, errorSize, "cannot link a shader program: %s", log);
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

static int buildProgram(const char* vertexText, const char* fragmentText, GlProgram* out,
                        char* error, size_t errorSize)
{
    *out = GlProgram{};
    const GLuint program = glLinkShaders(vertexText, fragmentText, error, errorSize);
    if (!program) {
        return -1;
    }
    out->program = program;
    out->world = glGetUniformLocation(program, "world");
    out->view = glGetUniformLocation(program, "view");
    out->projection = glGetUniformLocation(program, "projection");
    out->materialDiffuse = glGetUniformLocation(program, "materialDiffuse");
    out->materialAmbient = glGetUniformLocation(program, "materialAmbient");
    out->materialEmissive = glGetUniformLocation(program, "materialEmissive");
    out->materialSpecular = glGetUniformLocation(program, "materialSpecular");
    out->materialPower = glGetUniformLocation(program, "materialPower");
    out->globalAmbient = glGetUniformLocation(program, "globalAmbient");
    out->lightOn = glGetUniformLocation(program, "lightOn");
    out->lightPosition = glGetUniformLocation(program, "lightPosition");
    out->lightDiffuse = glGetUniformLocation(program, "lightDiffuse");
    out->lightSpecular = glGetUniformLocation(program, "lightSpecular");
    out->lightAmbient = glGetUniformLocation(program, "lightAmbient");
    out->lightRange = glGetUniformLocation(program, "lightRange");
    out->lightAttenuation = glGetUniformLocation(program, "lightAttenuation");
    out->textured = glGetUniformLocation(program, "textured");
    out->sampler = glGetUniformLocation(program, "sampler");
    return 0;
}

int glBuildPixelProgram(GlProgram* out, char* error, size_t errorSize)
{
    return buildProgram(pixelVertexSource, pixelFragmentSource, out, error, errorSize);
}

int glBuildLightingProgram(GlProgram* out, char* error, size_t errorSize)
{
    return buildProgram(vertexSource, fragmentSource, out, error, errorSize);
}
