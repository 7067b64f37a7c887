// The OpenGL 3.3 graphics device. Private to platform/.
#pragma once

#include <cstddef>

#include <SDL2/SDL.h>
#include <GL/gl.h>
#include <GL/glext.h>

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
int glBuildPixelProgram(GlProgram* out, char* error, size_t errorSize);

// A multisampled colour and depth target the size of the back buffer.
struct GlMultisample {
    GLuint framebuffer, color, depth;  // 0 when there is none
    int samples;
};
// Leaves the target bound. 0, or -1 with nothing made when the driver
// cannot give two samples or more.
int glMultisampleCreate(GlMultisample* target, int samples, int width, int height);
// Averages the samples into the default framebuffer and binds that.
void glMultisampleResolve(const GlMultisample* target, int width, int height);
void glMultisampleRelease(GlMultisample* target);

// Makes the device on the current context of window; width and height are
// the back buffer's, samples the anti-aliasing asked for (0 or 1: none).
// Null on failure, with the reason in error.
GraphicsDevice* glCreateDevice(SDL_Window* window, int width, int height, int samples,
                               char* error, size_t errorSize);
