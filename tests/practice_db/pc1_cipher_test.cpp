#include "practice_db/pc1_cipher.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace emc::db {
namespace {

constexpr char kKey[] = "Vault of Ixoran";

class Pc1CipherTest : public ::testing::Test {
 protected:
  // value() throws, and so fails the test, when the cipher refuses the key.
  std::string Encipher(std::string_view text, std::string_view key = kKey) {
    return EncipherText(text, key).value();
  }
  std::string Decipher(std::string_view text, std::string_view key = kKey) {
    return DecipherText(text, key).value();
  }
};

// Values computed outside this program by a separate transcription of the
// PC1 reference, so that a fault shared by EncipherText and DecipherText
// cannot hide behind a round trip.
struct Vector {
  const char* plain;
  const char* key;
  const char* cipher;
};

const Vector kVectors[] = {
    {"Startup", "Vault of Ixoran", "nabnindbdmjjph"},
    {"ADSSYS", "Vault of Ixoran", "mcnnpdlnoheh"},
    {"a", "Vault of Ixoran", "oc"},
    {"qzqz", "Vault of Ixoran", "pcjajjom"},
    {"A", "k", "bf"},
    {"Hello, World", "0123456789abcdef", "ngbkejgoapdbgpodelelchcm"},
};

TEST_F(Pc1CipherTest, MatchesIndependentlyComputedVectors) {
  for (const Vector& v : kVectors) {
    EXPECT_EQ(Encipher(v.plain, v.key), v.cipher) << v.plain << " / " << v.key;
    EXPECT_EQ(Decipher(v.cipher, v.key), v.plain) << v.plain << " / " << v.key;
  }
}

TEST_F(Pc1CipherTest, EmptyTextOrKeyGivesEmptyText) {
  EXPECT_EQ(Encipher(""), "");
  EXPECT_EQ(Decipher(""), "");
  EXPECT_EQ(Encipher("Startup", ""), "");
  EXPECT_EQ(Decipher("nabnindbdmjjph", ""), "");
}

TEST_F(Pc1CipherTest, RoundTripsOneCharacter) {
  for (int c = 1; c < 256; ++c) {
    std::string plain(1, static_cast<char>(c));
    EXPECT_EQ(Decipher(Encipher(plain)), plain) << c;
  }
}

TEST_F(Pc1CipherTest, RoundTripsTheLongestStoredText) {
  std::string plain;
  for (int n = 0; n < 16500; ++n) plain += static_cast<char>(n % 255 + 1);
  const std::string cipher = Encipher(plain);
  EXPECT_EQ(cipher.size(), 33000u);
  EXPECT_EQ(Decipher(cipher), plain);
}

TEST_F(Pc1CipherTest, CipherHasEvenLengthAndOnlyLettersAToP) {
  for (const char* plain : {"x", "Startup", "ADSSYS", "a much longer text with blanks and 0123"}) {
    const std::string cipher = Encipher(plain);
    EXPECT_EQ(cipher.size() % 2, 0u);
    EXPECT_EQ(cipher.size(), 2 * std::string(plain).size());
    EXPECT_EQ(cipher.find_first_not_of("abcdefghijklmnop"), std::string::npos) << cipher;
  }
}

TEST_F(Pc1CipherTest, DependsOnKeyAndOnEarlierText) {
  EXPECT_NE(Encipher("Startup", "Vault of IxoraN"), Encipher("Startup"));
  // The same letter enciphers differently after different text.
  EXPECT_NE(Encipher("ab").substr(2), Encipher("bb").substr(2));
}

TEST_F(Pc1CipherTest, TrailingOddLetterIsIgnored) {
  EXPECT_EQ(Decipher("nabnindbdmjjphc"), "Startup");
}

TEST_F(Pc1CipherTest, KeyOfSixteenCharactersIsAccepted) {
  EXPECT_EQ(Encipher("Hello, World", "0123456789abcdef"), "ngbkejgoapdbgpodelelchcm");
}

// The refusal reaches the person through the sign-on (see sign_on_test.cpp).
TEST_F(Pc1CipherTest, KeyLongerThanSixteenCharactersIsRefused) {
  EXPECT_EQ(EncipherText("Startup", "0123456789abcdefg"), std::nullopt);
  EXPECT_EQ(DecipherText("nabnindbdmjjph", "0123456789abcdefg"), std::nullopt);
  EXPECT_EQ(kKeyTooLongMessage, "Key must be <=16 characters");
}

}  // namespace
}  // namespace emc::db
