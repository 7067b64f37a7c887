// How widely each level looks before it shoots: weaker players weigh fewer
// pots, speeds and spins, so they leave themselves worse position too.
#pragma once

struct PlanBreadth {
    int pairs;    // ball-and-pocket pairs tried
    int speeds;   // 1 to 3
    int heights;  // tip heights: 1 centre, 2 with draw, 3 with follow
    float handBack;  // how far behind the ghost ball it puts the cue ball in hand, m
};

PlanBreadth levelBreadth(int level);
