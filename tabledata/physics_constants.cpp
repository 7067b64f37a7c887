#include "tabledata/physics_constants.h"

// Cloth: sliding 0.2 and rolling 0.01 (Alciatore, "Pool and Billiards
// Physics Principles", physical properties of balls and cloth); spin about
// the vertical 0.0127, the value pooltool derives for a pool ball. Cushion:
// restitution 0.85 and friction 0.2, pooltool's defaults for the model of
// Han (2005); nose at about 64 % of a ball's diameter on pool tables (WPA
// equipment rules), 70 % on snooker tables.
TablePhysics defaultTablePhysics(bool snooker)
{
    return TablePhysics{0.2f, 0.01f, 0.0127f, 0.85f, 0.2f, snooker ? 1.4f : 1.28f};
}

// Ball: 0.17 kg (WPA); restitution 0.95, and friction 0.01 + 0.108 exp(-1.088 v),
// the fit to measured throw (Alciatore, TP A.14).
BallPhysics defaultBallPhysics()
{
    return BallPhysics{0.17f, 0.95f, 0.01f, 0.108f, 1.088f};
}

// Cue: 0.54 kg (19 oz, a common weight); end mass 8 g, within the range
// measured for ordinary shafts (Alciatore, TP A.31, squirt and end mass).
CuePhysics defaultCuePhysics()
{
    return CuePhysics{0.54f, 0.008f};
}

BallPhysics ballPhysics = defaultBallPhysics();
CuePhysics cuePhysics = defaultCuePhysics();
