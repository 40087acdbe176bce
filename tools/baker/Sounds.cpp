/*
 * Computes sounds from recipes and packs them into one bank of 16-bit samples. The layers of a
 * sound are added into one shared buffer, which grows as needed, so they overlap and mix; echo and
 * then loop are applied to the mix. Envelope drives the tones and the noise: it calls a wave
 * function sample by sample and shapes the result. A fingerprint of the recipe is checked first,
 * so that an unchanged bank is not computed again.
 */
#include "tools/baker/Sounds.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace baker {
namespace {

// Samples per second; times in seconds are multiplied by it to get positions in the buffer.
constexpr double kRate = 44100;
constexpr double kTurn = 2 * std::numbers::pi;
constexpr double kLongestSeconds = 600;

using Samples = std::vector<float>;

/// How a sound swells and dies: up in `attack` seconds, down to 1/e in each `decay`, and out at the very end.
struct Envelope {
    double at, length, gain, attack, decay, release;

    // By default the decay is a third of the length, so the level has fallen to e^-3, about 5 %,
    // at the end.
    static Envelope from(const Element& element, double length) {
        return {element.number("at", 0),
                length,
                element.number("gain", 0.5),
                element.number("attack", 0.004),
                element.number("decay", length / 3),
                element.number("release", 0.02)};
    }

    /// Adds wave(seconds since the start), which is called once for each sample, in order.
    template <class Wave>
    void add(Samples& out, const Where& where, Wave wave) const {
        // Attack, decay and release are divisors below, so zero is refused. The limit also bounds
        // the buffer, to 600 * 44100 = 26460000 samples.
        if (at < 0 || length <= 0 || at + length > kLongestSeconds || std::min({attack, decay, release}) <= 0) {
            throw Mistake(where, "times must be positive and end within {} seconds", kLongestSeconds);
        }
        const auto first = static_cast<std::size_t>(at * kRate);
        const auto count = static_cast<std::size_t>(length * kRate);
        // Only grows the buffer; an earlier layer that lasts longer keeps its end.
        out.resize(std::max(out.size(), first + count));
        // The factor for one sample. Multiplied in decay * kRate times it makes 1/e: a decay of
        // 0.1 seconds takes 4410 samples.
        const double fall = std::exp(-1 / (decay * kRate));
        double level = gain;
        for (std::size_t i = 0; i < count; ++i, level *= fall) {
            const double time = i / kRate;
            // The smallest of the three factors wins, so a sound shorter than its attack and
            // release just peaks lower. It starts at 0 and ends near 0, which avoids clicks. With
            // an attack of 0.004, the factor at 0.001 seconds is 0.25.
            out[first + i] += level * std::min({1.0, time / attack, (length - time) / release}) * wave(time);
        }
    }
};

void addTone(Samples& out, const Element& element, const Envelope& envelope, double pitch, double endPitch) {
    std::vector<double> overtones = element.numbers("overtones");
    // The fundamental has strength 1, and the attribute starts with the second harmonic: "0.5
    // 0.25" gives 1, 0.5 and 0.25 at one, two and three times the pitch.
    overtones.insert(overtones.begin(), 1);
    const double vibrato = element.number("vibrato", 0);
    double phase = 0;
    envelope.add(out, element.where, [&](double time) {
        // Vibrato swings five times a second and fades in over the first half second. Its depth is
        // a share of the pitch: 0.01 at 440 Hz sways by 4.4 Hz each way.
        const double wobble = vibrato == 0 ? 1 : 1 + vibrato * std::min(1.0, time * 2) * std::sin(kTurn * 5 * time);
        // The phase is summed step by step, because multiplying a sliding pitch by the time would
        // give wrong frequencies. This relies on the calls coming once per sample and in order.
        phase += kTurn * std::lerp(pitch, endPitch, time / envelope.length) * wobble / kRate;
        double sum = 0;
        for (std::size_t i = 0; i < overtones.size(); ++i) {
            sum += overtones[i] * std::sin(phase * (i + 1));
        }
        return sum;
    });
}

/// Noise through a band filter whose middle slides from "pitch" to "to".
void addNoise(Samples& out, const Element& element) {
    const Envelope envelope = Envelope::from(element, element.number("length"));
    const double pitch = element.number("pitch");
    const double endPitch = element.number("to", pitch);
    // The seed comes from the recipe, so the same layer gives the same noise on every bake, while
    // a different pitch or start usually gives another.
    auto state = static_cast<std::uint32_t>(pitch * 7919 + envelope.at * kRate);
    double low = 0, band = 0;
    envelope.add(out, element.where, [&](double time) {
        // A linear congruential generator that relies on unsigned arithmetic wrapping at 32 bits.
        state = state * 1664525 + 1013904223;
        // The filter's coefficient. The cap keeps the filter from growing without bound; it is
        // reached at about 7019 Hz, above which the pitch makes no further difference.
        const double step = std::min(1.0, kTurn * std::lerp(pitch, endPitch, time / envelope.length) / kRate);
        low += step * band;
        // Maps the 32-bit state to -1 up to just below 1. `low` has to be updated first, since
        // this line uses its new value.
        band += step * (state / 2147483648.0 - 1 - low - band);
        // A lower pitch lets a narrower band of noise through, so dividing by the root evens out
        // the loudness.
        return band / std::sqrt(step);
    });
}

/// "A4" is 440 Hz; "F#3" is sharp.
double pitchOf(std::string_view note, const Where& where) {
    // The position in the string is the number of semitones above C: D is 2, F is 5, A is 9. The
    // dots hold the places of the sharps.
    const std::size_t letter = note.empty() ? note.npos : std::string_view("C.D.EF.G.A.B").find(note[0]);
    const bool sharp = note.size() == 3 && note[1] == '#';
    if (letter == note.npos || note.size() != 2U + sharp || note.back() < '0' || note.back() > '8') {
        throw Mistake(where, "\"{}\" is not a note", note);
    }
    // Counts octaves from A4. "C4" gives -9/12, about 261.6 Hz; "F#3" gives (5 + 1 - 9)/12 - 1 =
    // -1.25, about 185 Hz.
    return 440 * std::exp2((static_cast<double>(letter) + sharp - 9) / 12 + (note.back() - '4'));
}

/// "C4 D4:2 -:0.5 | E4": notes and rests with their length in beats. Bar lines are for the reader.
void addNotes(Samples& out, const Element& element) {
    const double beat = element.number("beat");
    double at = element.number("at", 0);
    for (const std::string& word : words(element.text())) {
        if (word == "|") {
            continue;
        }
        const std::vector<std::string> pieces = split(word, ':');
        // A note or rest without a length lasts one beat.
        const std::optional<double> beats = pieces.size() > 1 ? toNumber(pieces[1]) : 1;
        if (!beats) {
            throw Mistake(element.where, "\"{}\" has no length", word);
        }
        if (pieces[0] != "-") {
            // "ring" lengthens the note but not the step to the next. With a beat of 0.5 and a
            // ring of 0.3, "D4:2" sounds for 1.3 seconds and the next note starts after 1, so the
            // two overlap.
            Envelope envelope = Envelope::from(element, *beats * beat + element.number("ring", 0));
            // The envelope read "at" as the start of the whole tune; here it becomes the start of
            // this note.
            envelope.at = at;
            const double pitch = pitchOf(pieces[0], element.where);
            addTone(out, element, envelope, pitch, pitch);
        }
        at += *beats * beat;
    }
}

Samples synthesise(const Element& sound) {
    sound.allowOnly("name echo loop");
    const std::string shape = "at gain attack decay release";
    Samples samples;
    for (const Element& layer : sound.children) {
        if (layer.tag == "tone") {
            layer.allowOnly(shape + " length pitch to overtones vibrato");
            const double pitch = layer.number("pitch");
            addTone(samples, layer, Envelope::from(layer, layer.number("length")), pitch, layer.number("to", pitch));
        } else if (layer.tag == "noise") {
            layer.allowOnly(shape + " length pitch to");
            addNoise(samples, layer);
        } else if (layer.tag == "notes") {
            layer.allowOnly(shape + " beat ring overtones vibrato");
            addNotes(samples, layer);
        } else {
            throw Mistake(layer.where, "a sound is made of <tone>, <noise> and <notes>");
        }
    }
    if (sound.find("echo")) {
        const auto [seconds, feedback] = sound.pair("echo");
        // At least a millisecond, or 44 samples; with a delay of 0 each sample would be added to
        // itself.
        const auto delay = static_cast<std::size_t>(std::clamp(seconds, 0.001, 2.0) * kRate);
        // Room for four repeats after the sound has ended.
        samples.resize(samples.size() + 4 * delay);
        // Runs forwards in place, so it reads samples that already hold echoes, and the repeats
        // feed on themselves: a feedback of 0.5 gives 0.5, 0.25, 0.125 and 0.0625.
        for (std::size_t i = delay; i < samples.size(); ++i) {
            samples[i] += feedback * samples[i - delay];
        }
    }
    if (sound.find("loop")) {
        // What rings past the loop's end is laid over its start, so that the seam is not heard.
        const auto [first, last] = sound.pair("loop");
        if (first < 0 || last <= first || last > kLongestSeconds * kRate) {
            throw Mistake(sound.where, "a loop is its first and its last sample");
        }
        // The last sample belongs to the loop, so "0 44099" keeps 44100 samples.
        const auto end = static_cast<std::size_t>(last) + 1;
        for (std::size_t i = end; i < samples.size(); ++i) {
            samples[i - end + static_cast<std::size_t>(first)] += samples[i];
        }
        // Cuts off the tail that was laid over the start, or pads with silence if the sound ends
        // before the loop does.
        samples.resize(end);
    }
    return samples;
}

// Lowest byte first: 0x0102 in two bytes becomes 02 01. A negative sample is widened with its
// sign, so its low two bytes are still its 16-bit form.
void appendLittleEndian(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out += static_cast<char>(value >> (8 * i));
    }
}

void addToFingerprint(Fingerprint& fingerprint, const Element& element) {
    // The number of children is included so that a child and a following sibling give different
    // inputs. The element's place is not, so shifting lines does not cause a new bake.
    fingerprint.add(element.tag).add(element.content).add(std::to_string(element.children.size()));
    for (const auto& [name, value] : element.attributes) {
        fingerprint.add(name).add(value);
    }
    for (const Element& child : element.children) {
        addToFingerprint(fingerprint, child);
    }
}

}  // namespace

// The layout is "KBNK", the number of sounds, then for each sound the length of its name, the
// name, the number of samples and the samples. Counts and lengths take four bytes, samples two.
void bakeBank(const Bake& bake, const Element& bank) {
    bank.allowOnly("path");
    const std::string path = "package/" + bank.required("path");
    Fingerprint inputs;
    addToFingerprint(inputs, bank);
    if (bake.outputs.isCurrent(path, inputs, bank.where)) {
        return;
    }
    std::string bytes = "KBNK";
    appendLittleEndian(bytes, bank.children.size(), 4);
    for (const Element& sound : bank.children) {
        if (sound.tag != "sound") {
            throw Mistake(sound.where, "a bank holds only <sound>");
        }
        const std::string& name = sound.required("name");
        const Samples samples = synthesise(sound);
        appendLittleEndian(bytes, name.size(), 4);
        bytes += name;
        appendLittleEndian(bytes, samples.size(), 4);
        for (const float sample : samples) {
            // tanh bends loud mixes smoothly towards full scale, where a plain cast could overflow
            // 16 bits. A sample of 0.5 becomes 15142.
            appendLittleEndian(bytes, static_cast<std::int16_t>(std::tanh(sample) * 32767), 2);
        }
    }
    bake.outputs.put(path, bytes);
}

}  // namespace baker
