// Constants of the full physics model: the cloth and cushions of a table,
// the balls and the cue. The defaults are published measurements; the files
// may tune every one of them (README, file formats).
#pragma once

struct TablePhysics {
    float slideFriction;       // cloth against a sliding ball
    float rollFriction;        // rolling resistance of the cloth
    float spinFriction;        // cloth against spin about the vertical
    float cushionRestitution;  // along the line from ball centre to nose
    float cushionFriction;     // ball against the cushion's nose
    float cushionNose;         // nose height above the cloth, in ball radii
};

struct BallPhysics {
    float mass;         // kg; only its ratio to the cue's masses matters
    float restitution;  // ball against ball
    // Ball against ball friction, falling with the slip speed v at the
    // contact: frictionMin + frictionAdd * exp(-frictionDecay * v).
    float frictionMin;
    float frictionAdd;
    float frictionDecay;
};

struct CuePhysics {
    float mass;     // kg, the whole cue
    float endMass;  // kg, the shaft's end that takes part in the impact (squirt)
};

TablePhysics defaultTablePhysics(bool snooker);
BallPhysics defaultBallPhysics();
CuePhysics defaultCuePhysics();

// Read with the ball and cue files at start-up. Lifetime: whole run.
extern BallPhysics ballPhysics;
extern CuePhysics cuePhysics;
