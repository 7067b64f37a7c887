// A cheap full-screen edge smoothing pass: the frame is drawn into a texture
// and copied to the screen blurred along its steepest contrast where that
// contrast is high, so stair steps soften for one texture read per pixel and
// a handful more on edges only.
#include "platform/gl_device.h"

// One triangle covers the screen with no vertex buffer: gl_VertexID 0, 1 and 2 give p = (0,0),
// (2,0) and (0,2), so the corners are (-1,-1), (3,-1) and (-1,3), and the clip rectangle lies
// inside them.
static const char* const smoothVertexSource = R"(
void main()
{
    // One triangle over the whole screen.
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Each diagonal tap sits half a texel off the pixel, so linear filtering averages four texels per
// read. A pixel is copied unchanged unless its five lumas span at least max(0.04, 15% of the
// brightest): with high 0.5 that is 0.075.
static const char* const smoothFragmentSource = R"(
uniform sampler2D picture;
uniform vec2 texel;
out vec4 fragColor;

float luma(vec3 c)
{
    return dot(c, vec3(0.299, 0.587, 0.114));
}

vec3 at(vec2 uv)
{
    return texture(picture, uv).rgb;
}

void main()
{
    vec2 uv = gl_FragCoord.xy * texel;
    vec3 middle = at(uv);
    float lm = luma(middle);
    float nw = luma(at(uv + vec2(-0.5, -0.5) * texel));
    float ne = luma(at(uv + vec2(0.5, -0.5) * texel));
    float sw = luma(at(uv + vec2(-0.5, 0.5) * texel));
    float se = luma(at(uv + vec2(0.5, 0.5) * texel));
    float low = min(lm, min(min(nw, ne), min(sw, se)));
    float high = max(lm, max(max(nw, ne), max(sw, se)));
    if (high - low < max(0.04, high * 0.15)) {
        fragColor = vec4(middle, 1.0);
        return;
    }
    // Across the contrast is the gradient; along the edge is its normal.
    vec2 along = vec2(-((nw + ne) - (sw + se)), (nw + sw) - (ne + se));
    float damp = max((nw + ne + sw + se) * 0.03125, 1.0 / 128.0);
    along = clamp(along / (min(abs(along.x), abs(along.y)) + damp), -8.0, 8.0) * texel;
    vec3 near = 0.5 * (at(uv - along / 6.0) + at(uv + along / 6.0));
    vec3 far = 0.5 * near + 0.25 * (at(uv - along * 0.5) + at(uv + along * 0.5));
    float lf = luma(far);
    // Reaching past the edge's own range means the far taps left the edge.
    fragColor = vec4(lf < low || lf > high ? near : far, 1.0);
}
)";

// The GL log is dropped, so any failure only returns -1, and whatever was made is freed.
int glEdgeSmoothCreate(GlEdgeSmooth* pass, int width, int height)
{
    *pass = GlEdgeSmooth{};
    char error[512];
    pass->program = glLinkShaders(smoothVertexSource, smoothFragmentSource, error, sizeof error);
    if (!pass->program) {
        return -1;
    }
    // Uniforms go to the current program, so it is made current first and stays current
    // afterwards. The texel size is fixed here, so a back buffer of another size needs a new pass.
    glUseProgram(pass->program);
    glUniform1i(glGetUniformLocation(pass->program, "picture"), 0);
    glUniform2f(glGetUniformLocation(pass->program, "texel"), 1.0f / static_cast<float>(width),
                1.0f / static_cast<float>(height));
    glGenVertexArrays(1, &pass->vertexArray);

    // Linear filtering is what makes the half-texel taps blend. Clamping keeps taps on the border
    // from wrapping to the opposite side.
    glGenTextures(1, &pass->color);
    glBindTexture(GL_TEXTURE_2D, pass->color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    // The frame is drawn into this framebuffer before smoothing, so it needs its own depth buffer
    // to depth-test.
    glGenRenderbuffers(1, &pass->depth);
    glBindRenderbuffer(GL_RENDERBUFFER, pass->depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glGenFramebuffers(1, &pass->framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, pass->framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, pass->color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, pass->depth);
    // glGetError also catches a failed allocation from any of the calls above.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE ||
        glGetError() != GL_NO_ERROR) {
        glEdgeSmoothRelease(pass);
        return -1;
    }
    return 0;
}

void glEdgeSmoothApply(const GlEdgeSmooth* pass)
{
    // The default framebuffer is bound first so that the colour texture is only read while the
    // pass draws.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    const GLboolean depthTest = glIsEnabled(GL_DEPTH_TEST);
    const GLboolean cull = glIsEnabled(GL_CULL_FACE);
    const GLboolean blend = glIsEnabled(GL_BLEND);
#ifndef __EMSCRIPTEN__  // WebGL draws filled only
    GLint fill[2] = {GL_FILL, GL_FILL};
    glGetIntegerv(GL_POLYGON_MODE, fill);
    // Forcing fill keeps a wireframe mode from drawing only the triangle's outline.
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
#endif
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glUseProgram(pass->program);
    glBindVertexArray(pass->vertexArray);
    glActiveTexture(GL_TEXTURE0);
    // Unbinding the sampler lets the texture's own filter and wrap settings apply.
    glBindSampler(0, 0);
    glBindTexture(GL_TEXTURE_2D, pass->color);
    // Core GL needs a vertex array bound even though it holds no attributes.
    glDrawArrays(GL_TRIANGLES, 0, 3);
#ifndef __EMSCRIPTEN__
    glPolygonMode(GL_FRONT_AND_BACK, static_cast<GLenum>(fill[0]));
#endif
    if (depthTest) {
        glEnable(GL_DEPTH_TEST);
    }
    if (cull) {
        glEnable(GL_CULL_FACE);
    }
    if (blend) {
        glEnable(GL_BLEND);
    }
}

// Deleting name 0 is ignored by GL, so this also frees a pass that was only partly made. Zeroing
// the fields makes a second call delete nothing.
void glEdgeSmoothRelease(GlEdgeSmooth* pass)
{
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &pass->framebuffer);
    glDeleteRenderbuffers(1, &pass->depth);
    glDeleteTextures(1, &pass->color);
    glDeleteVertexArrays(1, &pass->vertexArray);
    glDeleteProgram(pass->program);
    *pass = GlEdgeSmooth{};
}
