/*
 * Checks TextCipher, a stream cipher whose Draw steps RandomState and returns a value below its
 * bound. TransformChar shifts each code from 32 upward by a draw within 32 to 255, while codes
 * below 32 pass unchanged yet still spend a draw. It also checks TransformWholeText, which matches
 * ResetCipher followed by one TransformString and calls a progress callback every 1500 characters.
 * CipherSeedFromEnvironment takes the seed from an environment variable.
 */
#include "data/password_file.h"
#include "data/text_cipher.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <vector>

namespace {

// A text of every code, control codes included, in a fixed pseudo-random order.
QByteArray MixedText(int length)
{
    // A fixed generator seed gives the same text for the same length on every run, and
    // bounded(256) covers every byte value.
    QRandomGenerator generator(42);
    QByteArray text(length, Qt::Uninitialized);
    for (char &c : text)
        c = char(generator.bounded(256));
    return text;
}

QByteArray Encipher(TextCipher &cipher, const QByteArray &plain)
{
    // Only the mode is set here; Decipher on the same object still starts from the same state
    // because the whole-text pass resets the cipher.
    cipher.EncodeMode = true;
    return TransformWholeText(cipher, plain);
}

QByteArray Decipher(TextCipher &cipher, const QByteArray &enciphered)
{
    cipher.EncodeMode = false;
    return TransformWholeText(cipher, enciphered);
}

} // namespace

TEST(TextCipher, GeneratorFromStateZeroDrawsTheKnownSequence)
{
    TextCipher cipher;
    cipher.RandomState = 0;
    std::vector<quint32> draws;
    for (int i = 0; i < 6; ++i)
        draws.push_back(cipher.Draw(224));
    // These six draws from state 0 are what EncodeShiftsByTheDrawWithinTheUpperRange builds on.
    EXPECT_EQ(draws, (std::vector<quint32>{0, 7, 192, 45, 61, 150}));
}

TEST(TextCipher, EveryCodeDecodesBackAndNeverCrossesIntoControlCodes)
{
    // For four starting states and every byte, decoding from the same state undoes encoding. Codes
    // below 32 come out as they went in, and codes from 32 up stay at 32 or above.
    for (quint32 state : {0u, 1u, 0x4B51A7E3u, 0xFFFFFFFFu}) {
        for (int c = 0; c < 256; ++c) {
            TextCipher cipher;
            cipher.RandomState = state;
            cipher.EncodeMode = true;
            const quint8 encoded = cipher.TransformChar(quint8(c));
            // State and mode are reset by hand because TransformChar advances RandomState.
            cipher.RandomState = state;
            cipher.EncodeMode = false;
            EXPECT_EQ(cipher.TransformChar(encoded), c) << "state " << state << " code " << c;
            EXPECT_EQ(encoded < 32, c < 32) << "state " << state << " code " << c;
            if (c < 32) {
                EXPECT_EQ(encoded, c);
            }
        }
    }
}

TEST(TextCipher, EncodeShiftsByTheDrawWithinTheUpperRange)
{
    // From state 0 the second draw is 7, the third 192.
    TextCipher cipher;
    cipher.RandomState = 0;
    cipher.EncodeMode = true;
    EXPECT_EQ(cipher.TransformChar(32), 32 + 0);
    EXPECT_EQ(cipher.TransformChar(32), 32 + 7);
    // 255 sits at offset 223 in the upper range. The third draw, 192, gives (223 + 192) % 224 =
    // 415 - 224 = 191, and 191 + 32 = 223.
    EXPECT_EQ(cipher.TransformChar(255), (223 + 192) % 224 + 32);
}

TEST(TextCipher, ControlCodesPassUnchangedButSpendADraw)
{
    TextCipher cipher;
    cipher.EncodeMode = true;
    cipher.ResetCipher();
    // The break is copied as is but uses two draws, so "c" meets a different shift than in "abcd".
    const QByteArray withBreak = cipher.TransformString("ab\r\ncd");
    cipher.ResetCipher();
    const QByteArray withoutBreak = cipher.TransformString("abcd");

    EXPECT_EQ(withBreak.mid(2, 2), QByteArray("\r\n"));
    EXPECT_EQ(withBreak.left(2), withoutBreak.left(2));
    // "c" meets the fifth draw in one text and the third in the other.
    EXPECT_NE(withBreak.mid(4), withoutBreak.mid(2));
}

TEST(TextCipher, TransformStringContinuesTheStream)
{
    TextCipher cipher;
    cipher.EncodeMode = true;
    cipher.ResetCipher();
    // The stream runs on across calls, so enciphering in two pieces equals enciphering the joined
    // text.
    const QByteArray whole = cipher.TransformString("header and password");
    cipher.ResetCipher();
    const QByteArray first = cipher.TransformString("header ");
    const QByteArray second = cipher.TransformString("and password");
    EXPECT_EQ(first + second, whole);
}

TEST(WholeTextPass, RoundTripsAnyTextAndIsDeterministic)
{
    // The lengths bracket the 1500-character step. Output keeps the input's length, two encodings
    // agree and decoding restores the text.
    for (int length : {0, 1, 1499, 1500, 45000}) {
        const QByteArray plain = MixedText(length);
        TextCipher cipher;
        const QByteArray once = Encipher(cipher, plain);
        const QByteArray twice = Encipher(cipher, plain); // after a clock re-seed
        EXPECT_EQ(once.size(), plain.size());
        EXPECT_EQ(once, twice) << length;
        EXPECT_EQ(Decipher(cipher, once), plain) << length;
    }
}

TEST(WholeTextPass, EqualsResetThenTransformString)
{
    const QByteArray plain = MixedText(4000);
    TextCipher reference;
    reference.EncodeMode = true;
    reference.ResetCipher();
    // The whole-text pass must equal a reset followed by one TransformString.
    const QByteArray expected = reference.TransformString(plain);

    TextCipher cipher;
    EXPECT_EQ(Encipher(cipher, plain), expected);
}

TEST(WholeTextPass, DecipheringWithAnotherSeedGivesWrongTextOfTheSameLength)
{
    const QByteArray plain = "Dear diary,\r\nToday was long.";
    TextCipher writer;
    // A reader seeded one above the default gives wrong text of the right length. The "\r\n" after
    // the 11 characters of "Dear diary," survives because control codes are never shifted.
    TextCipher reader(DefaultCipherSeed + 1);
    const QByteArray garbled = Decipher(reader, Encipher(writer, plain));
    EXPECT_EQ(garbled.size(), plain.size());
    EXPECT_NE(garbled, plain);
    EXPECT_EQ(garbled.mid(11, 2), QByteArray("\r\n"));
}

// The progress step comes just before the characters at positions 1500, 3000, ...
// The cipher's state at each step tells how many characters were transformed.
TEST(WholeTextPass, ProgressStepsComeBeforeEvery1500thCharacter)
{
    struct Case {
        int length;
        std::vector<int> transformedAtSteps;
        int maximum;
    };
    // Steps come after 1499, 2999 and 4499 characters. PassProgressMaximum is two more than the
    // step count, so 4501 characters give 3 steps and a maximum of 5.
    const Case cases[] = {
        {0, {}, 2}, {1499, {}, 2}, {1500, {1499}, 3}, {3000, {1499, 2999}, 4}, {4501, {1499, 2999, 4499}, 5},
    };
    for (const Case &c : cases) {
        TextCipher cipher;
        std::vector<int> transformed;
        // The callback counts the draws made so far by stepping a fresh reset cipher until its
        // state matches. The length bound stops the loop if no match is found.
        TransformWholeText(cipher, MixedText(c.length), [&] {
            TextCipher counter;
            counter.ResetCipher();
            int draws = 0;
            while (counter.RandomState != cipher.RandomState && draws <= c.length) {
                counter.Draw(224);
                ++draws;
            }
            transformed.push_back(draws);
        });
        EXPECT_EQ(transformed, c.transformedAtSteps) << c.length;
        EXPECT_EQ(PassProgressMaximum(c.length), c.maximum) << c.length;
    }
}

TEST(WholeTextPass, CipherUseDuringAProgressStepDoesNotDisturbThePass)
{
    const QByteArray plain = MixedText(6000);
    TextCipher reference;
    const QByteArray expected = Encipher(reference, plain);

    TextCipher cipher;
    cipher.EncodeMode = true;
    // The callback encodes a password and flips EncodeMode on the same cipher. The result still
    // matches an undisturbed pass, so the pass does not depend on the cipher as the callback
    // leaves it.
    const QByteArray result = TransformWholeText(cipher, plain, [&cipher] {
        EncodePassword(cipher, "interrupting");
        cipher.EncodeMode = false;
    });
    EXPECT_EQ(result, expected);
}

class CipherSeedSetting : public ::testing::Test {
protected:
    // Saves the seed variable and whether it was set, so TearDown can restore or unset it and no
    // test leaks its value into another.
    void SetUp() override
    {
        saved = qgetenv(Variable);
        wasSet = qEnvironmentVariableIsSet(Variable);
    }
    void TearDown() override
    {
        if (wasSet)
            qputenv(Variable, saved);
        else
            qunsetenv(Variable);
    }
    static constexpr const char *Variable = "QUILLORY_CIPHER_SEED";
    QByteArray saved;
    bool wasSet = false;
};

TEST_F(CipherSeedSetting, UnsetGivesTheDefault)
{
    // With the variable unset, the setting holds DefaultCipherSeed.
    qunsetenv(Variable);
    const SeedSetting setting = CipherSeedFromEnvironment();
    ASSERT_TRUE(setting.seed);
    EXPECT_EQ(*setting.seed, DefaultCipherSeed);
}

TEST_F(CipherSeedSetting, AcceptsDecimalAndHexWithin32Bits)
{
    // Decimal, and hex with "0x" or "0X" in any letter case, are accepted up to 0xFFFFFFFF.
    // Leading zeros after "0x" are allowed even past eight digits.
    const std::pair<const char *, quint32> valid[] = {
        {"0", 0}, {"12345", 12345}, {"4294967295", 0xFFFFFFFFu},
        {"0x1f", 0x1F}, {"0XfFfFfFfF", 0xFFFFFFFFu}, {"0x00000000ab", 0xAB},
    };
    for (const auto &[text, value] : valid) {
        qputenv(Variable, text);
        const SeedSetting setting = CipherSeedFromEnvironment();
        ASSERT_TRUE(setting.seed) << text;
        EXPECT_EQ(*setting.seed, value) << text;
        EXPECT_TRUE(setting.error.isEmpty());
    }
}

TEST_F(CipherSeedSetting, RefusesAnythingElseWithAReason)
{
    // Refused forms include empty text, anything above 32 bits, a sign, surrounding blanks, a bare
    // or signed "0x", trailing letters and exponent forms. The error must name the variable.
    for (const char *text : {"", "4294967296", "0x100000000", "99999999999999999999999", "-1", "+5",
                             " 12", "12 ", "0x", "0x-1", "12a", "seed", "1e3"}) {
        qputenv(Variable, text);
        const SeedSetting setting = CipherSeedFromEnvironment();
        EXPECT_FALSE(setting.seed) << '"' << text << '"';
        EXPECT_TRUE(setting.error.contains("QUILLORY_CIPHER_SEED")) << text;
    }
}
