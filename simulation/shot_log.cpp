#include "simulation/shot_log.h"

#include "simulation/balls.h"

const char* shotEventName(int kind)
{
    static const char* const names[] = {"strike",  "miscue",  "ball", "cushion",
                                        "pocket",  "rolling", "stop"};
    return kind >= 0 && kind <= shotStop ? names[kind] : "unknown";
}

void logShotEvent(ShotLog* log, const World* w, float time, int kind, int a, int b, float speed)
{
    if (!log) {
        return;
    }
    if (log->count >= maxShotEvents) {
        log->dropped++;
        return;
    }
    ShotEvent& e = log->list[log->count++];
    e.time = time;
    e.kind = static_cast<uint8_t>(kind);
    e.ballCount = b < 0 ? 1 : 2;
    e.balls[0] = static_cast<uint8_t>(a);
    e.balls[1] = static_cast<uint8_t>(b < 0 ? a : b);
    e.speed = speed;
    for (int i = 0; i < e.ballCount; i++) {
        const Ball& ball = w->balls[e.balls[i]];
        e.after[i].position = ball.position;
        e.after[i].velocity = Vec3{ball.direction.x * ball.speed, ball.direction.y * ball.speed,
                                   ball.direction.z * ball.speed};
        e.after[i].spin = ball.spin;
    }
}
