// The aim preview: the way the cue ball would go with the current aim at the
// last stroke's strength, worked out by the simulation step itself on a copy
// of the world.
#pragma once

#include "render/overlay.h"
#include "simulation/balls.h"
#include "simulation/simulation.h"

constexpr float previewFrameSeconds = 1.0f / 120.0f;
constexpr float previewFirstSpeed = 2.0f;  // before the first stroke, units/s
constexpr int previewCushions = 3;

// The mouse counts of the stroke the preview plays: the last stroke's, or
// 2 m/s worth before the first.
float previewStrokeCounts();

// Plays a stroke of strokeCounts along -start->cueTipOffset on a copy of
// start until the cue ball first meets a ball, rebounds from the third
// cushion, drops or stops. Under classic physics out->points end at the cue
// ball's centre at the contact when there is one; under full physics they go
// on along the cue ball's way after it.
void computeAimPreview(const World* start, float strokeCounts, PreviewPath* out);
// The same with the tip and pitch of stroke (its strokeSpeed the counts).
void computeAimPreviewOf(const World* start, const StepInput* stroke, PreviewPath* out);

// Before a frame: the preview of the game's world when it is on and the
// table rests, else none. Worked out again only when something changed.
void updateAimPreview();
// Puts a path's points on the cloth, where the overlay draws them.
void layPreviewOnCloth(PreviewPath* path);
// The next updateAimPreview works the preview out again (another assist
// drew over previewPath).
void forgetAimPreview();
