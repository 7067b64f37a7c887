// The OpenGL 3.3 graphics device, also on WebGL2. Private to platform/.
#pragma once

#include <cstddef>

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <GL/gl.h>
#include <GL/glext.h>
#endif

#include "platform/device.h"

// Uniform locations of a program, looked up once. The per-vertex lighting
// program has no specular uniforms: theirs stay -1, which GL ignores.
struct GlProgram {
    GLuint program;
    GLint world, view, projection;
    GLint materialDiffuse, materialAmbient, materialEmissive, materialSpecular, materialPower;
    GLint globalAmbient;
    GLint lightOn, lightPosition, lightDiffuse, lightSpecular, lightAmbient, lightRange,
        lightAttenuation;
    GLint textured, sampler;
};

// Compiles and links a program: the per-vertex lighting of every model, or
// the per-pixel one used while specular highlights are on (the same lighting
// plus a highlight of the lamp and a faint reflection of the room). 0, or
// negative with the GL log in error.
int glBuildLightingProgram(GlProgram* out, char* error, size_t errorSize);
// Compiles and links two shaders; 0 with the GL log in error on failure.
GLuint glLinkShaders(const char* vertexText, const char* fragmentText, char* error,
                    size_t errorSize);
int glBuildPixelProgram(GlProgram* out, char* error, size_t errorSize);

// A multisampled colour and depth target the size of the back buffer.
struct GlMultisample {
    GLuint framebuffer, color, depth;  // 0 when there is none
    int samples;
};
// Leaves the target bound. 0, or -1 with nothing made when the driver
// cannot give two samples or more.
int glMultisampleCreate(GlMultisample* target, int samples, int width, int height);
// Averages the samples into framebuffer (0: the default one) and binds that.
void glMultisampleResolve(const GlMultisample* target, GLuint framebuffer, int width, int height);
void glMultisampleRelease(GlMultisample* target);

// The edge smoothing pass: the frame is drawn into color, then smoothed
// into the default framebuffer.
struct GlEdgeSmooth {
    GLuint framebuffer, color, depth;  // 0 when there is none
    GLuint program, vertexArray;
};
// Leaves the framebuffer bound. 0, or -1 with nothing made.
int glEdgeSmoothCreate(GlEdgeSmooth* pass, int width, int height);
// Draws into the default framebuffer and leaves it bound; puts back the
// depth test, culling, blending and fill mode, not the program, vertex
// array, sampler or texture.
void glEdgeSmoothApply(const GlEdgeSmooth* pass);
void glEdgeSmoothRelease(GlEdgeSmooth* pass);

// How the device smooths edges: samples per pixel (0 or 1: none) and the
// full-screen pass on or off.
struct GlAntialias {
    int samples;
    int edgeSmoothing;
};

// Makes the device on the current context of surface (what glSwapSurface
// shows); width and height are the back buffer's. Null on failure, with the
// reason in error.
GraphicsDevice* glCreateDevice(void* surface, int width, int height,
                               const GlAntialias* antialias, char* error, size_t errorSize);
// Follows a back buffer that changed size (a browser page resized).
void glResizeDevice(GraphicsDevice* device, int width, int height);

// Shows the frame drawn: each platform's own.
void glSwapSurface(void* surface);
// Draws the overlay over the frame just drawn; each platform's own.
void glDrawOverlay(const Overlay* overlay, int width, int height);
// Frees what glDrawOverlay made; the context must still be current.
void glStopOverlay();
