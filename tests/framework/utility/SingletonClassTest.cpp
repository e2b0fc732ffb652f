/*
 * Checks that SingletonClass builds one instance per derived type on first use, keeps it until
 * DestroyInstance and then builds a new one. The constructor and destructor of Counted raise
 * counters that make this visible, and the fixture resets them because they outlive a single test.
 */
#include <gtest/gtest.h>

#include "framework/utility/SingletonClass.h"

namespace Kestrow::Framework::Utility {
namespace {

int constructions = 0;
int destructions = 0;

class Counted : public SingletonClass<Counted> {
  public:
    Counted() { ++constructions; }
    ~Counted() { ++destructions; }
    int value = 0;
};

class Other : public SingletonClass<Other> {};

class SingletonClassTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The old instance has to go before the counters are cleared, or its destructor could
        // leave destructions at 1 from the start.
        Counted::DestroyInstance();
        constructions = 0;
        destructions = 0;
    }
    void TearDown() override { Counted::DestroyInstance(); }
};

TEST_F(SingletonClassTest, InstanceIsCreatedOnFirstUseOnlyAndThenAlwaysTheSame) {
    EXPECT_FALSE(Counted::InstanceExists());
    EXPECT_EQ(constructions, 0);

    Counted& first = Counted::Instance();
    first.value = 42;
    Counted& second = Counted::Instance();

    EXPECT_TRUE(Counted::InstanceExists());
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(second.value, 42);
    EXPECT_EQ(constructions, 1);
}

TEST_F(SingletonClassTest, InstanceExistsNeverCreatesOne) {
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(Counted::InstanceExists());
    }
    EXPECT_EQ(constructions, 0);
}

TEST_F(SingletonClassTest, EachClassHasItsOwnInstance) {
    // The fixture looks after Counted only, so this test clears Other itself, before and after.
    Other::DestroyInstance();
    Counted::Instance();
    EXPECT_FALSE(Other::InstanceExists());
    Other::Instance();
    EXPECT_TRUE(Other::InstanceExists());
    Other::DestroyInstance();
    EXPECT_TRUE(Counted::InstanceExists());
}

TEST_F(SingletonClassTest, AfterDestroyInstanceTheNextUseCreatesAFreshOne) {
    Counted::Instance().value = 7;
    Counted::DestroyInstance();
    EXPECT_FALSE(Counted::InstanceExists());
    EXPECT_EQ(destructions, 1);

    // Reading 0 instead of 7 proves a new object; comparing addresses would not, since the memory
    // may be reused.
    EXPECT_EQ(Counted::Instance().value, 0);
    EXPECT_EQ(constructions, 2);
}

}  // namespace
}  // namespace Kestrow::Framework::Utility
