/*
 * Implements a keystream cipher over byte codes: a 32-bit state advanced once per byte, each step
 * scaled down to a draw of 0..223 that is added to the code less 32 when encoding, or taken from
 * it when decoding, wrapping within 32..255. Draw, TransformChar and TransformString all advance
 * the shared RandomState, so the order of calls decides the keystream, and ResetCipher returns it
 * to CipherSeed. TransformWholeText resets, works on a local copy of the state in chunks between
 * progress callbacks, and ends by reseeding from the clock. CipherSeedFromEnvironment checks the
 * seed setting.
 */
#include "data/text_cipher.h"

#include <QtGlobal>

#include <chrono>

namespace {

constexpr quint32 CipherRange = 224;

// Unsigned arithmetic wraps modulo 2^32.
inline quint32 NextState(quint32 state) { return state * 134775813u + 1u; }

inline quint32 DrawFrom(quint32 state, quint32 range)
{
    // Takes the high 32 bits of range * state, giving 0..range-1; for example state 0x80000000
    // with range 224 gives 112.
    return quint32((quint64(range) * state) >> 32);
}

// One keystream run over `count` bytes; the direction is a template argument
// so the loop carries no test of it per character.
template <bool Encode>
void TransformRun(const uchar *in, uchar *out, qsizetype count, quint32 &state)
{
    quint32 s = state;
    for (qsizetype i = 0; i < count; ++i) {
        s = NextState(s);
        // The draw comes before the control-code test, so codes 0..31 still spend one and both
        // directions stay in step.
        const int r = int(DrawFrom(s, CipherRange)); // drawn before the code is looked at
        const int c = in[i];
        if (c < 32) {
            out[i] = uchar(c);
            continue;
        }
        // Encoding c = 250 with r = 100 gives t = 318, less 224 is 94, stored as 126; decoding 126
        // gives 94 - 100 = -6, plus 224 is 218, back to 250.
        int t = Encode ? (c - 32) + r : (c - 32) - r;
        if (Encode && t > 223)
            t -= 224;
        if (!Encode && t < 0)
            t += 224;
        out[i] = uchar(t + 32);
    }
    state = s;
}

void TransformRun(bool encode, const uchar *in, uchar *out, qsizetype count, quint32 &state)
{
    if (encode)
        TransformRun<true>(in, out, count, state);
    else
        TransformRun<false>(in, out, count, state);
}

bool IsDecimal(const QString &text)
{
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    // An empty text counts as neither decimal nor hex.
    return !text.isEmpty();
}

bool IsHex(const QString &text)
{
    for (QChar c : text)
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F')))
            return false;
    return !text.isEmpty();
}

} // namespace

SeedSetting CipherSeedFromEnvironment()
{
    const char *variable = "QUILLORY_CIPHER_SEED";
    if (!qEnvironmentVariableIsSet(variable))
        return {DefaultCipherSeed, {}};

    const QString value = qEnvironmentVariable(variable);
    bool ok = false;
    qulonglong number = 0;
    // The digits are checked before conversion, so only plain digits are accepted; "0x" with
    // nothing after it fails.
    if (value.startsWith(u"0x", Qt::CaseInsensitive) && IsHex(value.mid(2)))
        number = value.mid(2).toULongLong(&ok, 16);
    else if (IsDecimal(value))
        number = value.toULongLong(&ok, 10);

    // When neither form matched, ok stays false; "4294967296" converts but is over 32 bits, so it
    // is refused too.
    if (!ok || number > 0xFFFFFFFFull)
        return {std::nullopt,
                QStringLiteral("The setting %1=\"%2\" is not valid: the cipher seed must be "
                               "a 32-bit number, in decimal or as 0x followed by hex digits.")
                    .arg(QString::fromLatin1(variable), value)};
    return {quint32(number), {}};
}

quint32 TextCipher::Draw(quint32 range)
{
    RandomState = NextState(RandomState);
    return DrawFrom(RandomState, range);
}

quint8 TextCipher::TransformChar(quint8 c)
{
    quint8 result;
    TransformRun(EncodeMode, &c, &result, 1, RandomState);
    return result;
}

QByteArray TextCipher::TransformString(const QByteArray &text)
{
    QByteArray result(text.size(), Qt::Uninitialized);
    TransformRun(EncodeMode, reinterpret_cast<const uchar *>(text.constData()),
                 reinterpret_cast<uchar *>(result.data()), text.size(), RandomState);
    return result;
}

void TextCipher::ClockReseed()
{
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    // Only the low 32 bits of the tick count are kept.
    RandomState = quint32(quint64(ticks));
}

TextCipher &theCipher()
{
    // Made on first use with DefaultCipherSeed; no seed from the environment is applied here.
    static TextCipher cipher;
    return cipher;
}

QByteArray TransformWholeText(TextCipher &cipher, const QByteArray &text,
                              const std::function<void()> &progressStep)
{
    cipher.ResetCipher();
    // The pass keeps its own copy of the stream and direction, so whatever runs
    // during a progress step cannot put the rest of this text out of step.
    quint32 state = cipher.RandomState;
    const bool encode = cipher.EncodeMode;

    const qsizetype length = text.size();
    QByteArray result(length, Qt::Uninitialized);
    const auto *in = reinterpret_cast<const uchar *>(text.constData());
    auto *out = reinterpret_cast<uchar *>(result.data());

    // The step comes just before the characters at positions 1500, 3000, ...
    // (counting from 1), that is before indexes 1499, 2999, ...
    qsizetype done = 0;
    // The first chunk covers indexes 0..1498; a text of 1499 bytes or fewer gets no step at all,
    // because done then equals length.
    qsizetype nextStep = PassProgressInterval - 1;
    while (done < length) {
        const qsizetype end = qMin(length, nextStep);
        TransformRun(encode, in + done, out + done, end - done, state);
        done = end;
        if (done < length) {
            cipher.RandomState = state; // where the stream stands, for whoever looks
            if (progressStep)
                progressStep();
            nextStep += PassProgressInterval;
        }
    }

    cipher.RandomState = state;
    // Afterwards the stream no longer follows the seed, so a later TransformString needs
    // ResetCipher to match a file.
    cipher.ClockReseed();
    return result;
}
