// The per-frame simulation step and the operations it is built from. The
// step reads the table and equipment values and writes only its world and
// its event list.
#pragma once

#include <cstdint>

#include "math/vecmath.h"
#include "simulation/balls.h"
#include "simulation/shot_log.h"
#include "tabledata/tables.h"

constexpr float rollingFriction = 0.7f;  // share of speed lost per second
constexpr float spinRate = 20.0f;        // radians of roll per unit travelled
constexpr float stopSpeed = 0.1f;        // below this a ball is stopped

// Ball contacts resolved in one step at most (256); the rest of such a frame
// is a plain move in which balls may pass through each other. Tests lower it.
extern int32_t maxContactsPerStep;
constexpr int32_t defaultMaxContactsPerStep = 256;
// Centres this share of a diameter apart from touching still count as
// touching: the rounding left by a resolved contact.
constexpr float touchTolerance = 1e-4f;

struct StepInput {
    float frameSeconds;  // length of this frame
    float cueOffset;     // cue ball centre to cue tip
    float strokeSpeed;   // mouse counts of the latest stroke reading
    // Full physics only: where the tip meets the cue ball, as fractions of
    // the radius (side a: + to the player's right; height b: + above
    // centre), and the cue's tilt above the table in radians.
    float tipSide = 0.0f;
    float tipHeight = 0.0f;
    float cueElevation = 0.0f;
    // Where the full model writes the shot's events with the balls' state
    // after each, or null.
    ShotLog* shotLog = nullptr;
};

enum StepEventKind : uint8_t { stepClick, stepStrike, stepPot, stepBounce, stepRerack, stepMiscue };

// Clicks come in the order the contacts happen, also within one frame; a
// frame's bounces come before its clicks (cushions act where each ball
// ended the previous frame).
struct StepEvent {
    uint8_t kind;
    uint8_t ball;   // the ball it happened to (the first of a pair)
    uint8_t other;  // the second ball of a click, the pocket of a pot, else the same
    // Full model: speed of the impact (closing speed of a click or bounce,
    // the ball's speed at a pot, the cue's at a strike); 0 in classic.
    float speed;
};

constexpr uint8_t noPocket = 255;  // a pot on a table without pockets

// Room for every event of one step: each contact, a bounce per ball and
// cushion segment, a pot and a rack per ball, the strike.
constexpr int maxStepEvents = defaultMaxContactsPerStep +
                              ballCount * maxCushionChains * (maxChainPoints - 1) +
                              2 * ballCount + 1;

struct StepEvents {
    int32_t count;
    int32_t dropped;  // past maxStepEvents (only with a raised contact limit)
    StepEvent list[maxStepEvents];
};

// One step of the world by input->frameSeconds. What happened is appended to
// events in order (events may be null).
void simulationStep(World* w, const StepInput* input, StepEvents* events);

void addStepEvent(StepEvents* events, int kind, int ball, int other);
void addImpactEvent(StepEvents* events, int kind, int ball, int other, float speed);

float timeOfImpact(const World* w, float frameSeconds, int j, int k);
void resolveBallCollision(World* w, float frameSeconds, int j, int k);
// 1 when balls j and k touch (within touchTolerance) and close in on each
// other in this frame; sunk balls never touch.
int ballsTouchAndApproach(const World* w, float frameSeconds, int j, int k);
void collideWithCushions(World* w, float frameSeconds, int k, StepEvents* events);
void handlePocketsAndFalling(World* w, float frameSeconds, int k, StepEvents* events);
void respotCueBall(World* w);
void cueStroke(World* w, const StepInput* input, StepEvents* events);
// The step of the full model (simulationStep dispatches to it).
void fullPhysicsStep(World* w, const StepInput* input, StepEvents* events);
