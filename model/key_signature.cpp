#include "model/key_signature.h"

#include <array>

namespace discant {

namespace {

// Each letter's place in the circle of fifths from C, and the church mode whose final it is.
struct LetterKey {
    char step;
    int fifths;
    std::string_view churchMode;
};
constexpr std::array<LetterKey, 7> kLetterKeys = {{
    {'F', -1, "lydian"},
    {'C', 0, "ionian"},
    {'G', 1, "mixolydian"},
    {'D', 2, "dorian"},
    {'A', 3, "aeolian"},
    {'E', 4, "phrygian"},
    {'B', 5, "locrian"},
}};

const LetterKey& KeyOfLetter(char step) {
    for (const LetterKey& key : kLetterKeys)
        if (key.step == step) return key;
    return kLetterKeys[1];
}

// Beyond seven sharps or flats the enharmonic key has a signature.
int WithinSignatures(int fifths) {
    if (fifths > 7) return fifths - 12;
    if (fifths < -7) return fifths + 12;
    return fifths;
}

constexpr int kMinorFromMajor = -3;  // A minor has the signature of C major
constexpr int kBlackKeyFifths = 6;   // F sharp major; G flat major with flats
constexpr std::string_view kPentatonicWord = "pentatonic";

}  // namespace

KeySignature KeySignatureOf(const Spelling& tonic, int keyMode) {
    const LetterKey& letter = KeyOfLetter(tonic.letter);
    const int major = letter.fifths + 7 * tonic.alter;
    switch (keyMode) {
        case kMajor:
            return {WithinSignatures(major), "major"};
        case kMinor:
            return {WithinSignatures(major + kMinorFromMajor), "minor"};
        case kModal:
            return {0, tonic.alter == 0 ? letter.churchMode : std::string_view{}};
        case kPenta:
            return {tonic.alter < 0 ? -kBlackKeyFifths : kBlackKeyFifths, kPentatonicWord};
        default:
            break;
    }
    if (!IsChurchMode(keyMode)) return {};
    const int whiteFinal = ChurchModeWhiteFinal(keyMode);
    for (const LetterKey& white : kLetterKeys) {
        if (LetterPitchClass(white.step) == whiteFinal)
            return {WithinSignatures(major - white.fifths), white.churchMode};
    }
    return {};
}

KeySignature KeySignatureOfPiece(const Piece& piece) {
    const VoiceNotes& cantus = piece.Cantus();
    if (cantus.empty()) return {};
    const Note& tonic = IsChurchMode(piece.mode) ? cantus.back() : cantus.front();
    return KeySignatureOf(tonic.spelling, piece.mode);
}

std::optional<int> KeyModeOfWord(std::string_view word) {
    if (word == "major") return kMajor;
    if (word == "minor") return kMinor;
    if (word == kPentatonicWord) return kPenta;
    for (const LetterKey& key : kLetterKeys)
        if (word == key.churchMode) return kModal;
    return std::nullopt;
}

int SignatureAlter(int fifths, char step) {
    const int place = KeyOfLetter(step).fifths;
    // Sharps come in the order F C G D A E B (places -1 to 5), flats in the reverse order.
    if (fifths > 0 && place < fifths - 1) return 1;
    if (fifths < 0 && place >= 6 + fifths) return -1;
    return 0;
}

}  // namespace discant
