// The four effects, synthesised from damped resonances and filtered noise.
#include <cmath>
#include <string>

#include "tools/gen/gen.h"
#include "tools/gen/gen_util.h"

namespace {

const double twoPi = 6.283185307179586;
const float peak = 0.891f;  // -1 dBFS

struct Mode {
    float frequency;  // Hz
    float decay;      // seconds to fall to 1/e
    float amplitude;
};

// Adds damped sine resonances starting at `start` seconds.
void addModes(std::vector<float>* out, float start, const Mode* modes, int count, float gain)
{
    const size_t first = static_cast<size_t>(start * genSampleRate);
    for (int m = 0; m < count; m++) {
        const double w = twoPi * modes[m].frequency / genSampleRate;
        const double fall = std::exp(-1.0 / (modes[m].decay * genSampleRate));
        double envelope = modes[m].amplitude * gain;
        for (size_t i = first; i < out->size() && envelope > 1e-6; i++) {
            (*out)[i] += static_cast<float>(envelope * std::sin(w * static_cast<double>(i - first)));
            envelope *= fall;
        }
    }
}

// Adds a burst of noise with an exponential decay, low-passed at cutoff Hz
// (high-passed instead when highPass is set).
void addNoise(std::vector<float>* out, float start, float decay, float cutoff, bool highPass, float gain,
              GenRandom* random)
{
    const size_t first = static_cast<size_t>(start * genSampleRate);
    const float alpha = static_cast<float>(1.0 - std::exp(-twoPi * cutoff / genSampleRate));
    const double fall = std::exp(-1.0 / (decay * genSampleRate));
    double envelope = gain;
    float low = 0, lower = 0;  // two poles, so a dull sound stays dull
    for (size_t i = first; i < out->size() && envelope > 1e-6; i++) {
        const float white = genRandomSigned(random);
        low += alpha * (white - low);
        lower += alpha * (low - lower);
        (*out)[i] += static_cast<float>(envelope) * (highPass ? white - low : lower);
        envelope *= fall;
    }
}

void click(std::vector<float>* s, GenRandom* random)
{
    // Phenolic on phenolic: bright, very short.
    const Mode modes[] = {{2350, 0.012f, 1.0f}, {3900, 0.008f, 0.7f}, {5600, 0.005f, 0.5f}, {8200, 0.003f, 0.3f}};
    addModes(s, 0, modes, 4, 1.0f);
    addNoise(s, 0, 0.0007f, 3000, true, 1.2f, random);
}

void strike(std::vector<float>* s, GenRandom* random)
{
    // Leather tip on the ball through a wooden shaft: a lower, rounder tock.
    const Mode modes[] = {{620, 0.018f, 1.0f}, {1130, 0.010f, 0.5f}, {1870, 0.006f, 0.3f}, {180, 0.012f, 0.3f}};
    addModes(s, 0, modes, 4, 1.0f);
    addNoise(s, 0, 0.002f, 2000, false, 2.0f, random);
}

void pot(std::vector<float>* s, GenRandom* random)
{
    // The drop: a low thud into the pocket, then the ball rattling down.
    const Mode thud[] = {{140, 0.040f, 1.0f}, {90, 0.060f, 0.8f}, {260, 0.020f, 0.3f}};
    addModes(s, 0, thud, 3, 1.0f);
    addNoise(s, 0, 0.008f, 900, false, 3.0f, random);
    addNoise(s, 0.01f, 0.15f, 400, false, 0.6f, random);
    float t = 0.05f, gain = 0.45f;
    for (int k = 0; k < 6; k++) {
        const float f = 1200.0f + 900.0f * genRandomUnit(random);
        const Mode rattle[] = {{f, 0.006f, 1.0f}, {f * 1.7f, 0.004f, 0.5f}, {f * 0.45f, 0.010f, 0.4f}};
        addModes(s, t, rattle, 3, gain);
        t += 0.035f + 0.03f * genRandomUnit(random);
        gain *= 0.72f;
    }
}

void bounce(std::vector<float>* s, GenRandom* random)
{
    // Rubber cushion under cloth: a dull, damped thump.
    const Mode modes[] = {{110, 0.030f, 1.0f}, {210, 0.015f, 0.4f}, {340, 0.008f, 0.2f}};
    addModes(s, 0, modes, 3, 1.0f);
    addNoise(s, 0, 0.010f, 600, false, 2.5f, random);
}

}  // namespace

void genSynthSound(GenSound sound, std::vector<int16_t>* samples)
{
    static const float lengths[genSoundCount] = {0.15f, 0.22f, 0.45f, 0.25f};
    static const float fadeIns[genSoundCount] = {0.0003f, 0.0005f, 0.001f, 0.001f};
    samples->clear();
    if (sound < 0 || sound >= genSoundCount)
        return;
    std::vector<float> s(static_cast<size_t>(lengths[sound] * genSampleRate), 0.0f);
    GenRandom random = {0x5EED0000u + static_cast<uint32_t>(sound)};
    switch (sound) {
    case genSoundClick: click(&s, &random); break;
    case genSoundStrike: strike(&s, &random); break;
    case genSoundPot: pot(&s, &random); break;
    case genSoundBounce: bounce(&s, &random); break;
    default: break;
    }
    // Short fades so neither end steps, then normalise to the peak.
    const size_t fadeIn = static_cast<size_t>(fadeIns[sound] * genSampleRate);
    const size_t fadeOut = static_cast<size_t>(0.02f * genSampleRate);
    for (size_t i = 0; i < fadeIn && i < s.size(); i++)
        s[i] *= static_cast<float>(i) / fadeIn;
    for (size_t i = 0; i < fadeOut && i < s.size(); i++)
        s[s.size() - 1 - i] *= static_cast<float>(i) / fadeOut;
    float top = 0;
    for (float v : s)
        top = std::fabs(v) > top ? std::fabs(v) : top;
    const float scale = top > 0 ? peak / top : 0;
    samples->resize(s.size());
    for (size_t i = 0; i < s.size(); i++)
        (*samples)[i] = static_cast<int16_t>(std::lround(s[i] * scale * 32767.0f));
}

bool genSounds(const char* outDir)
{
    for (int k = 0; k < genSoundCount; k++) {
        const GenSound sound = static_cast<GenSound>(k);
        std::vector<int16_t> samples;
        genSynthSound(sound, &samples);
        const std::string path = std::string(outDir) + "/" + soundFiles[sound];
        if (!genWriteWav(path.c_str(), samples, genSampleRate))
            return false;
    }
    return true;
}
