// Shots written as short records for the rules tests: who was hit first,
// what went in (pocket 0 unless given), what reached a cushion.
#pragma once

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "rules/rules.h"

namespace rulesfixture {

struct Pot {
    int ball;
    int pocket = 0;
    Pot(int b) : ball(b) {}  // NOLINT: a bare number is a pot in pocket 0
    Pot(int b, int p) : ball(b), pocket(p) {}
};

struct Shot {
    int first = -1;
    std::vector<Pot> pots = {};
    int cushion = 0;        // a ball reached a cushion after the first contact
    int breakCushions = 0;  // object balls to a cushion on a break
    int nominated = -1;
    int called = -1;
    int pushOut = 0;
};

inline ShotReport report(const Shot& s)
{
    ShotReport r;
    std::memset(&r, 0, sizeof r);
    r.firstContact = s.first;
    for (const Pot& p : s.pots) {
        r.pots[r.potCount].ball = static_cast<int8_t>(p.ball);
        r.pots[r.potCount].pocket = static_cast<int8_t>(p.pocket);
        r.potCount++;
        if (p.ball == 0) {
            r.cuePotted = 1;
        }
    }
    r.cushionAfter = s.cushion ? 1u : 0u;
    r.breakCushionBalls = s.breakCushions;
    r.nominated = s.nominated;
    r.calledPocket = s.called;
    r.pushOut = s.pushOut;
    return r;
}

inline Verdict play(Match* m, const Shot& s)
{
    const ShotReport r = report(s);
    Verdict v;
    judgeShot(m, &r, &v);
    return v;
}

inline uint32_t balls(std::initializer_list<int> list)
{
    uint32_t mask = 0;
    for (int k : list) {
        mask |= 1u << k;
    }
    return mask;
}

inline bool says(const Verdict& v, const char* words)
{
    return std::string(v.text).find(words) != std::string::npos;
}

}  // namespace rulesfixture
