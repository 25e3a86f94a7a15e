#pragma once
// The program's keystream cipher over 8-bit character codes. Control codes
// (0..31) pass through unchanged but still spend a draw; every other code is
// shifted by the draw modulo 224 within 32..255.

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <optional>

// The seed every installation that must read the same files shares. It can be
// changed with the environment variable QUILLORY_CIPHER_SEED.
constexpr quint32 DefaultCipherSeed = 0x4B51A7E3u;

struct SeedSetting {
    std::optional<quint32> seed; // empty when the setting is invalid
    QString error;               // why it is invalid
};
// Reads QUILLORY_CIPHER_SEED (decimal or 0x-hex, 32 bits); DefaultCipherSeed when unset.
SeedSetting CipherSeedFromEnvironment();

class TextCipher {
public:
    explicit TextCipher(quint32 seed = DefaultCipherSeed) : CipherSeed(seed) {}

    quint32 CipherSeed;
    quint32 RandomState = 0;
    bool EncodeMode = false; // true = encode, false = decode

    // One generator step, then floor(range * state / 2^32).
    quint32 Draw(quint32 range);
    void ResetCipher() { RandomState = CipherSeed; }
    quint8 TransformChar(quint8 c);
    // Continues the keystream from where it stands; no reset.
    QByteArray TransformString(const QByteArray &text);
    // RandomState from the clock, as at the end of every whole-text pass.
    void ClockReseed();
};

// The program's one cipher, shared by the password file and the journal window.
TextCipher &theCipher();

// The whole-text pass: ResetCipher, then TransformString over `text` in the
// direction of EncodeMode, then ClockReseed. `progressStep` runs just before the
// characters at positions 1500, 3000, ... (counting from 1): it is where the
// window lets pending messages run and advances its progress bar.
QByteArray TransformWholeText(TextCipher &cipher, const QByteArray &text,
                              const std::function<void()> &progressStep = {});

// Characters handled between two progress steps.
constexpr int PassProgressInterval = 1500;
// The progress bar's maximum for a pass over `length` characters.
inline int PassProgressMaximum(int length) { return length / PassProgressInterval + 2; }
