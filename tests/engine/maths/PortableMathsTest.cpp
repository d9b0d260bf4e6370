#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

// The maths functions the game and Bullet call give the same bits natively and in wasm: each one's results
// over a sweep of inputs hash to the figure pinned here, in the desktop build and under node alike. (Each
// sweep starts on a constant, which a compiler that folds these calls computes its own way.)
namespace {

constexpr int kSamples = 1 << 16;

class Hasher {
  public:
    template <class T>
    void Add(T value) {
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        for (unsigned char b : bytes) hash_ = (hash_ ^ b) * 1099511628211ull;
    }
    uint64_t hash() const { return hash_; }

  private:
    uint64_t hash_ = 14695981039346656037ull;
};

uint32_t Bits(float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Evenly over [low, high), computed in double: the same inputs on every platform.
template <class T>
T Sample(double low, double high, int i) {
    return static_cast<T>(low + (high - low) * (static_cast<double>(i) / kSamples));
}

template <class T>
uint64_t HashOf(T (*f)(T), double low, double high) {
    Hasher h;
    for (int i = 0; i < kSamples; ++i) h.Add(f(Sample<T>(low, high, i)));
    return h.hash();
}

template <class T>
uint64_t HashOf(T (*f)(T, T), double low, double high) {
    Hasher h;
    for (int i = 0; i < kSamples; ++i) {
        T a = Sample<T>(low, high, i);
        T b = Sample<T>(low, high, (i * 7919) % kSamples);
        h.Add(f(a, b));
    }
    return h.hash();
}

struct Case {
    const char* name;
    uint64_t (*hash)();
    uint64_t pinned;
};

// The ranges reach past the first period and the cases where the argument reduction changes (|x| > 2^7·π/2
// for the float kernels).
const Case kCases[] = {
    {"sinf", [] { return HashOf<float>(sinf, -500.0, 500.0); }, 0x43c215e5b74d121cull},
    {"cosf", [] { return HashOf<float>(cosf, -500.0, 500.0); }, 0xad25c21e49474f3cull},
    {"tanf", [] { return HashOf<float>(tanf, -500.0, 500.0); }, 0x8509c5e21d1f929dull},
    {"asinf", [] { return HashOf<float>(asinf, -1.0, 1.0); }, 0x253f1fe533b89cf3ull},
    {"acosf", [] { return HashOf<float>(acosf, -1.0, 1.0); }, 0x1924b63f0a531f98ull},
    {"atanf", [] { return HashOf<float>(atanf, -100.0, 100.0); }, 0xeb2abb02cdc02924ull},
    {"atan2f", [] { return HashOf<float>(atan2f, -10.0, 10.0); }, 0xd5acd62edb3ce0fcull},
    {"expf", [] { return HashOf<float>(expf, -80.0, 80.0); }, 0x8c11f5b09f798f8aull},
    {"logf", [] { return HashOf<float>(logf, 0.0, 1000.0); }, 0xa7e9acc6fa22b4f1ull},
    {"powf", [] { return HashOf<float>(powf, 0.0, 20.0); }, 0x31cfd7aac1aaef74ull},
    {"sin", [] { return HashOf<double>(sin, -500.0, 500.0); }, 0x8456845bdf5c09f2ull},
    {"cos", [] { return HashOf<double>(cos, -500.0, 500.0); }, 0xbe824fb9a8cb606full},
    {"tan", [] { return HashOf<double>(tan, -500.0, 500.0); }, 0x486150d302826887ull},
    {"asin", [] { return HashOf<double>(asin, -1.0, 1.0); }, 0x504faae8874343feull},
    {"acos", [] { return HashOf<double>(acos, -1.0, 1.0); }, 0x32a362aa0f7bca84ull},
    {"atan", [] { return HashOf<double>(atan, -100.0, 100.0); }, 0x01da07ff1e3fca75ull},
    {"atan2", [] { return HashOf<double>(atan2, -10.0, 10.0); }, 0x28068abee8324222ull},
    {"exp", [] { return HashOf<double>(exp, -700.0, 700.0); }, 0x79703f1cad745afeull},
    {"log", [] { return HashOf<double>(log, 0.0, 1000.0); }, 0xf5457a5373c02f82ull},
    {"pow", [] { return HashOf<double>(pow, 0.0, 20.0); }, 0xa133291ab9874b22ull},
};

TEST(PortableMaths, EachFunctionGivesThePinnedBits) {
    for (const Case& c : kCases) EXPECT_EQ(c.hash(), c.pinned) << c.name;
}

// A compiler turns a sinf and a cosf of the same argument into one sincosf: it must give the same bits.
TEST(PortableMaths, SincosfGivesTheBitsOfSinfAndCosf) {
    float (*volatile sine)(float) = sinf;
    float (*volatile cosine)(float) = cosf;
    for (int i = 0; i < kSamples; ++i) {
        float x = Sample<float>(-500.0, 500.0, i);
        float s = 0.0f;
        float c = 0.0f;
        sincosf(x, &s, &c);
        ASSERT_EQ(Bits(s), Bits(sine(x))) << x;
        ASSERT_EQ(Bits(c), Bits(cosine(x))) << x;
    }
}

// Subnormal numbers are neither flushed to zero when made (FTZ) nor read as zero (DAZ).
TEST(PortableMaths, SubnormalsAreKept) {
    volatile float smallest = FLT_MIN;
    volatile float half = smallest / 2.0f;
    EXPECT_NE(half, 0.0f);
    EXPECT_EQ(std::fpclassify(half), FP_SUBNORMAL);
    volatile float doubled = half * 2.0f;
    EXPECT_EQ(doubled, FLT_MIN);
    volatile float tiny = FLT_TRUE_MIN;
    EXPECT_GT(tiny + 0.0f, 0.0f);
}

}  // namespace
