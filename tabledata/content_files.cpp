#include "tabledata/content_files.h"

#include <cstdio>

const char* const soundFiles[soundFileCount] = {"sounds/click.wav", "sounds/strike.wav",
                                                "sounds/pot.wav", "sounds/bounce.wav"};

const char* const windowIconFile = "scenes/icon.png";

const char* modelFolder(ModelKind kind)
{
    switch (kind) {
    case modelTable: return "tables";
    case modelScene: return "scenes";
    case modelCue: return "cues";
    case modelShadow:
    case modelBall: break;
    }
    return "balls";
}

int modelPath(char* out, size_t size, ModelKind kind, int index)
{
    int n = 0;
    switch (kind) {
    case modelShadow: n = std::snprintf(out, size, "balls/shadow.x"); break;
    case modelTable: n = std::snprintf(out, size, "tables/table%d.x", index); break;
    case modelScene: n = std::snprintf(out, size, "scenes/scene.x"); break;
    case modelCue: n = std::snprintf(out, size, "cues/cue%d.x", index); break;
    case modelBall: n = std::snprintf(out, size, "balls/%dball.x", index); break;
    }
    return n < 0 || static_cast<size_t>(n) >= size ? -1 : 0;
}
