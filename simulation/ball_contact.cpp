#include <cmath>
#include <initializer_list>

#include "simulation/full_physics.h"
#include "tabledata/tables.h"

// Centres closer than a diameter by this share of its square count as
// touching: what rounding leaves after a resolved contact.
static constexpr float touchShare = 2e-4f;

float ballContactFraction(const Vec3& a0, const Vec3& a1, const Vec3& b0, const Vec3& b1,
                          const Vec3& va, const Vec3& vb)
{
    const Vec3 d0{b0.x - a0.x, 0.0f, b0.z - a0.z};
    const Vec3 d1{b1.x - a1.x, 0.0f, b1.z - a1.z};
    const Vec3 m = vec3Sub(d1, d0);
    const float reach = ballDiameter * ballDiameter;
    const float c = vec3Dot(d0, d0) - reach;
    if (c <= reach * touchShare) {
        // Touching already: a contact now if they close in.
        const Vec3 closing{vb.x - va.x, 0.0f, vb.z - va.z};
        return vec3Dot(d0, closing) < 0.0f ? 0.0f : -1.0f;
    }
    const float b = vec3Dot(d0, m);
    if (b >= 0.0f) {
        return -1.0f;
    }
    const float a = vec3Dot(m, m);
    const float disc = b * b - a * c;
    if (disc < 0.0f) {
        return -1.0f;
    }
    const float f = c / (-b + std::sqrt(disc));  // the smaller root, without cancellation
    return f <= 1.0f ? f : -1.0f;
}

namespace {

// Friction at the contact of balls a and b (n from a to b) for a normal
// impulse per unit mass, from the slip they bring to it: against the whole slip, the vertical part that
// topspin or backspin gives included, so a rolling ball throws less than a
// stunned one (as measured). It falls with the slip speed and stops where
// the surfaces would stop slipping (a seventh of the slip for two free
// balls). The cloth takes the vertical part of the impulse: the balls keep to
// the table and only their spin feels it, which takes a little of a draw or
// follow shot's spin (and gives it to the object ball) but leaves the rest.
Vec3 frictionImpulse(const Ball& a, const Ball& b, const Vec3& n, float normalImpulse)
{
    const Vec3 slip = vec3Add(vec3Sub(ballVelocity(a), ballVelocity(b)),
                              vec3Scale(vec3Cross(vec3Add(a.spin, b.spin), n), ballRadius));
    const Vec3 tangential = vec3Sub(slip, vec3Scale(n, vec3Dot(slip, n)));
    const float slipSpeed = vec3Norm(tangential);
    if (!(slipSpeed > 0.0f) || !(normalImpulse > 0.0f)) {
        return Vec3{0.0f, 0.0f, 0.0f};
    }
    const float mu = ballPhysics.frictionMin +
                     ballPhysics.frictionAdd * std::exp(-ballPhysics.frictionDecay * slipSpeed);
    float size = mu * normalImpulse;
    if (size > slipSpeed / 7.0f) {
        size = slipSpeed / 7.0f;
    }
    return vec3Scale(tangential, -size / slipSpeed);
}

// The friction impulse on a (its opposite on b) at the contact of normal n.
void applyFriction(Ball* a, Ball* b, const Vec3& n, const Vec3& friction)
{
    const Vec3 va = ballVelocity(*a);
    const Vec3 vb = ballVelocity(*b);
    setBallVelocity(a, Vec3{va.x + friction.x, 0.0f, va.z + friction.z});
    setBallVelocity(b, Vec3{vb.x - friction.x, 0.0f, vb.z - friction.z});
    const Vec3 turn = vec3Scale(vec3Cross(n, friction), 2.5f / ballRadius);
    a->spin = vec3Add(a->spin, turn);
    b->spin = vec3Add(b->spin, turn);
}

// Kinetic energy per unit mass, moving and turning.
float motionEnergy(const Ball& b)
{
    const Vec3 v = ballVelocity(b);
    return 0.5f * vec3Dot(v, v) + 0.2f * ballRadius * ballRadius * vec3Dot(b.spin, b.spin);
}

Vec3 lineOfCentres(const Ball& a, const Ball& b, float* distance)
{
    const Vec3 d{b.position.x - a.position.x, 0.0f, b.position.z - a.position.z};
    *distance = vec3Norm(d);
    return *distance > 0.0f ? vec3Scale(d, 1.0f / *distance) : Vec3{0.0f, 0.0f, 0.0f};
}

}  // namespace

// Equal balls: restitution along the line of centres, and friction against
// the slip the balls bring to the contact.
float resolveBallContact(World* w, int j, int k)
{
    Ball& a = w->balls[j];
    Ball& b = w->balls[k];
    float distance;
    const Vec3 n = lineOfCentres(a, b, &distance);
    const float closing = vec3Dot(vec3Sub(ballVelocity(a), ballVelocity(b)), n);
    if (!(distance > 0.0f) || !(closing > 0.0f)) {
        return 0.0f;
    }
    const float normalImpulse = 0.5f * (1.0f + ballPhysics.restitution) * closing;
    applyFriction(&a, &b, n, frictionImpulse(a, b, n, normalImpulse));
    setBallVelocity(&a, vec3Sub(ballVelocity(a), vec3Scale(n, normalImpulse)));
    setBallVelocity(&b, vec3Add(ballVelocity(b), vec3Scale(n, normalImpulse)));
    settleMotion(&a);
    settleMotion(&b);
    return closing;
}

// A ball that meets another while it touches more (a racked triangle: the
// racks leave a small gap between balls that touch on a real table) meets
// them all at once: the impact is shared among the struck pair and the
// balls either of them closes in on, each contact with its own restitution.
// The contacts after them follow as contacts of their own, so an impact
// spreads through a rack as it does on the table, not down one line of balls.
int resolveBallCluster(World* w, int j, int k, ClusterContact* contacts, int room)
{
    const float reach = ballDiameter * (1.0f + clusterGap);
    int members[ballCount];
    int count = 0;
    members[count++] = j;
    members[count++] = k;
    int used = 0;
    {
        float distance;
        const Vec3 n = lineOfCentres(w->balls[j], w->balls[k], &distance);
        const float closing = vec3Dot(vec3Sub(ballVelocity(w->balls[j]), ballVelocity(w->balls[k])), n);
        contacts[used++] = ClusterContact{j, k, n, closing, 0.0f};
    }
    for (int hub : {j, k}) {
        const Ball& a = w->balls[hub];
        for (int o = 0; o < ballCount && used < room; o++) {
            const Ball& b = w->balls[o];
            if (o == j || o == k || !b.inPlay || b.falling) {
                continue;
            }
            float distance;
            const Vec3 n = lineOfCentres(a, b, &distance);
            const float closing = vec3Dot(vec3Sub(ballVelocity(a), ballVelocity(b)), n);
            if (distance > 0.0f && distance < reach && closing > 0.0f) {
                contacts[used++] = ClusterContact{hub, o, n, closing, 0.0f};
                bool known = false;
                for (int m = 0; m < count; m++) {
                    known = known || members[m] == o;
                }
                if (!known) {
                    members[count++] = o;
                }
            }
        }
    }
    Ball saved[ballCount];
    float energyBefore = 0.0f;
    for (int m = 0; m < count; m++) {
        saved[m] = w->balls[members[m]];
        energyBefore += motionEnergy(saved[m]);
    }
    // The normal impulses by repeated passes, each contact's never negative,
    // until every contact parts at its restitution times its closing speed.
    Vec3 v[ballCount];
    for (int m = 0; m < count; m++) {
        v[members[m]] = ballVelocity(w->balls[members[m]]);
    }
    const float e = ballPhysics.restitution;
    for (int pass = 0; pass < 64; pass++) {
        float largest = 0.0f;
        for (int c = 0; c < used; c++) {
            ClusterContact& t = contacts[c];
            const float closing = vec3Dot(vec3Sub(v[t.first], v[t.second]), t.normal);
            const float wanted = e * (t.closing > 0.0f ? t.closing : 0.0f);
            float next = t.impulse + 0.5f * (closing + wanted);
            next = next > 0.0f ? next : 0.0f;
            const float change = next - t.impulse;
            if (change != 0.0f) {
                v[t.first] = vec3Sub(v[t.first], vec3Scale(t.normal, change));
                v[t.second] = vec3Add(v[t.second], vec3Scale(t.normal, change));
                t.impulse = next;
                largest = std::fabs(change) > largest ? std::fabs(change) : largest;
            }
        }
        if (largest < 1e-6f) {
            break;
        }
    }
    Vec3 friction[64];
    for (int c = 0; c < used && c < 64; c++) {
        const ClusterContact& t = contacts[c];
        friction[c] = frictionImpulse(w->balls[t.first], w->balls[t.second], t.normal, t.impulse);
    }
    for (int c = 0; c < used && c < 64; c++) {
        const ClusterContact& t = contacts[c];
        applyFriction(&w->balls[t.first], &w->balls[t.second], t.normal, friction[c]);
    }
    for (int c = 0; c < used; c++) {
        const ClusterContact& t = contacts[c];
        Ball& a = w->balls[t.first];
        Ball& b = w->balls[t.second];
        setBallVelocity(&a, vec3Sub(ballVelocity(a), vec3Scale(t.normal, t.impulse)));
        setBallVelocity(&b, vec3Add(ballVelocity(b), vec3Scale(t.normal, t.impulse)));
    }
    float energyAfter = 0.0f;
    for (int m = 0; m < count; m++) {
        energyAfter += motionEnergy(w->balls[members[m]]);
    }
    if (energyAfter > energyBefore) {
        // Balls already moving every way at once can make the shared impact
        // give energy; the struck pair alone never does.
        for (int m = 0; m < count; m++) {
            w->balls[members[m]] = saved[m];
        }
        const float closing = resolveBallContact(w, j, k);
        float distance;
        const Vec3 n = lineOfCentres(w->balls[j], w->balls[k], &distance);
        contacts[0] = ClusterContact{j, k, n, closing, 0.5f * (1.0f + ballPhysics.restitution) * closing};
        return room > 0 ? 1 : 0;
    }
    for (int m = 0; m < count; m++) {
        settleMotion(&w->balls[members[m]]);
    }
    return used;
}
