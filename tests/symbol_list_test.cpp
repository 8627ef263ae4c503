/*
 * Tests the global symbol list: a block whose first two 32-bit words read {1, n} after n appends,
 * followed by references to byte strings. The fixture creates the list before each test and
 * releases it after, so every test starts from `{1, 0}`. `append_symbol` stores a fresh copy of
 * the caller's bytes and, when the list is the shared `kEmptySymbolList`, copies that constant
 * first. `symbol(i)` counts from 1. Bad indexes and refused allocations end the process with code
 * 255 and a message, which the death tests match.
 */
#include "symbols/pictures.h"
#include "symbols/symbol_list.h"
#include "toolkit/pictures/picture.h"
#include "toolkit/runtime/array_block.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace symbols {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Copies a byte string's contents into a vector so that two strings can be compared by value
// rather than by address.
Bytes bytes_of(toolkit::ByteString block)
{
    auto span = toolkit::byte_string_bytes(block);
    return {span.begin(), span.end()};
}

// Copies rather than casts, so an unaligned block still reads correctly; the tests expect {1, n}
// after n appends.
std::vector<std::uint32_t> header_of(const void* block)
{
    std::uint32_t words[2];
    std::memcpy(words, block, sizeof words);
    return {words[0], words[1]};
}

// Owns the global list for one test and releases it afterwards.
class SymbolListTest : public ::testing::Test {
protected:
    void SetUp() override { create_symbol_list(); }
    // Clears any allocation-failure hook a test installed, so it cannot outlast the test, before
    // freeing the list.
    void TearDown() override
    {
        toolkit::set_allocation_failure_for_testing(nullptr);
        release_symbol_list();
    }

    // Byte strings of distinct contents and lengths (10 + i bytes), made once each.
    toolkit::ByteString sample(int i)
    {
        // Each sample is made on first use and kept until the fixture dies, so `sample(i)` returns
        // the same pointer every call; for example, `sample(2)` is 12 bytes of 0xA2.
        auto& block = m_samples[i];
        if (!block)
            block.reset(toolkit::make_byte_string(Bytes(10 + i, static_cast<std::uint8_t>(0xA0 + i))));
        return block.get();
    }

private:
    // Samples come from `make_byte_string`, so they go back through `release_block`, not `delete`.
    struct Release {
        void operator()(std::uint8_t* block) const { toolkit::release_block(block); }
    };
    std::map<int, std::unique_ptr<std::uint8_t, Release>> m_samples;
};

TEST_F(SymbolListTest, StartsAsAnEmptyListOfItsOwn)
{
    ASSERT_NE(symbol_list, nullptr);
    // The fresh list must be its own block, not the shared constant, so appends can write into it.
    EXPECT_NE(symbol_list, static_cast<const void*>(kEmptySymbolList));
    EXPECT_EQ(header_of(symbol_list), (std::vector<std::uint32_t>{1, 0}));
    EXPECT_EQ(symbol_count(), 0u);
}

TEST_F(SymbolListTest, AppendKeepsEarlierReferencesAndStoresFreshCopies)
{
    append_symbol(sample(1));
    append_symbol(sample(2));
    // Taken before the third append, so the later comparison shows growth did not relocate earlier
    // elements.
    const toolkit::ByteString first = symbol(1);
    append_symbol(sample(3));

    EXPECT_EQ(header_of(symbol_list), (std::vector<std::uint32_t>{1, 3}));
    EXPECT_EQ(symbol(1), first) << "growing the list moved an element";
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        // Different addresses with equal bytes (next line) show each element is a copy.
        EXPECT_NE(symbol(i), sample(i)) << "the list shares the caller's storage";
        EXPECT_EQ(bytes_of(symbol(i)), bytes_of(sample(i)));
    }
}

TEST_F(SymbolListTest, AppendToTheBuiltInEmptyConstantCopiesItFirst)
{
    // The fixture's list is released first so that replacing the global does not leak it.
    release_symbol_list();
    symbol_list = const_cast<std::uint32_t*>(kEmptySymbolList);

    append_symbol(sample(1));

    EXPECT_NE(symbol_list, static_cast<const void*>(kEmptySymbolList));
    EXPECT_EQ(symbol_count(), 1u);
    EXPECT_EQ(bytes_of(symbol(1)), bytes_of(sample(1)));
    // Appending must leave the shared constant itself unchanged.
    EXPECT_EQ(header_of(kEmptySymbolList), (std::vector<std::uint32_t>{1, 0}));
}

TEST_F(SymbolListTest, FilledWithTheBuiltInsHoldsEachByteForByteInOrder)
{
    for (toolkit::ByteString picture : built_in_symbols())
        append_symbol(picture);

    ASSERT_EQ(symbol_count(), 18u);
    std::set<Bytes> distinct;
    for (int i = 1; i <= kSymbolCount; ++i) {
        SCOPED_TRACE(i);
        toolkit::ByteString built_in = built_in_symbols()[i - 1];
        // Built-ins are copied like any other byte string, never stored by reference.
        EXPECT_NE(symbol(i), built_in);
        EXPECT_EQ(bytes_of(symbol(i)), bytes_of(built_in));
        distinct.insert(bytes_of(built_in));
    }
    EXPECT_EQ(distinct.size(), 18u) << "two symbols share one picture";
}

TEST(BuiltInSymbols, EachDecodesTo25By25)
{
    for (int i = 1; i <= kSymbolCount; ++i) {
        SCOPED_TRACE(i);
        auto picture = toolkit::decode_picture(toolkit::byte_string_bytes(built_in_symbols()[i - 1]));
        ASSERT_TRUE(picture.has_value());
        EXPECT_EQ(picture->width, 25);
        EXPECT_EQ(picture->height, 25);
        EXPECT_FALSE(picture->animated());
    }
}

TEST_F(SymbolListTest, ReleaseFreesEveryPresentElementInOrderThenTheList)
{
    for (int i = 1; i <= 4; ++i)
        append_symbol(sample(i));
    // Slot 1 is freed and nulled to show that release skips empty slots; expected order is the
    // remaining elements, then the list block last.
    auto slots = toolkit::reference_list_slots(symbol_list);
    toolkit::release_block(slots[1]);
    slots[1] = nullptr;
    const std::vector<void*> expected{slots[0], slots[2], slots[3], symbol_list};

    std::vector<void*> released;
    release_symbol_list([&](void* block) {
        released.push_back(block);
        toolkit::release_block(block);
    });

    EXPECT_EQ(released, expected);
    // Release also resets the global to null.
    EXPECT_EQ(symbol_list, nullptr);
}

using SymbolListDeathTest = SymbolListTest;

TEST_F(SymbolListDeathTest, IndexOutsideTheListIsARuntimeErrorBelowOneCheckedFirst)
{
    constexpr const char* kBelowOne = "错误代码：4\n\n错误信息：数组成员引用下标必须大于等于1";
    constexpr const char* kAboveCount = "错误代码：1\n\n错误信息：数组成员引用下标超出定义范围";
    struct Case {
        int elements;
        int index;
        const char* error;
    };
    // {0, 0} breaks both rules and must report the below-one error, showing that check runs first.
    const Case cases[] = {
        {0, 0, kBelowOne}, {2, -1, kBelowOne}, {2, 0, kBelowOne}, {2, 3, kAboveCount}, {0, 1, kAboveCount},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.elements << " elements, index " << c.index);
        EXPECT_EXIT(
            {
                for (int i = 1; i <= c.elements; ++i)
                    append_symbol(sample(i));
                symbol(c.index);
            },
            ::testing::ExitedWithCode(255), c.error);
    }
}

// Each allocation an append makes; a refusal ends the process with the byte count asked for.
TEST_F(SymbolListDeathTest, StorageThatCannotBeHadIsFatalWithItsByteCount)
{
    append_symbol(sample(1));
    struct Case {
        const char* step;
        bool from_constant;
        std::size_t refused;
    };
    const std::size_t header = toolkit::kArrayHeaderBytes;
    // Each case runs in its own child, where the list already holds `sample(1)`: growing to two
    // needs header plus two pointers, and copying `sample(2)` (12 bytes) needs header plus 12.
    const Case cases[] = {
        {"copy of the built-in empty list", true, header},
        {"list grown to two references", false, header + 2 * sizeof(void*)},
        {"copy of the picture", false, header + 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        const std::string message = "分配 " + std::to_string(c.refused) + " 字节内存失败!";
        EXPECT_EXIT(
            {
                toolkit::ByteString picture = sample(2);
                if (c.from_constant)
                    symbol_list = const_cast<std::uint32_t*>(kEmptySymbolList);
                toolkit::set_allocation_failure_for_testing([&](std::size_t bytes) { return bytes == c.refused; });
                append_symbol(picture);
            },
            ::testing::ExitedWithCode(255), message);
    }
}

TEST(SymbolListCreateDeathTest, StorageThatCannotBeHadIsFatal)
{
    // Refusing every allocation shows creating the list asks for 8 bytes, the two 32-bit header
    // words.
    EXPECT_EXIT(
        {
            toolkit::set_allocation_failure_for_testing([](std::size_t) { return true; });
            create_symbol_list();
        },
        ::testing::ExitedWithCode(255), "分配 8 字节内存失败!");
}

} // namespace
} // namespace symbols
