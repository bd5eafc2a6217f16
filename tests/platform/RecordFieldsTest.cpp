/*
 * Checks that component fields holding records, lists of records and maps are filled from JSON,
 * dumped back in the same form, and refused with a message that leads from the outer field to the
 * inner one. The records describe themselves through the same Fields visitor as the component that
 * holds them, so a single ApplyFields call on a shelf descends into its items, its aisle and the
 * items of that aisle. The fixture supplies the objects that the JSON refers to by name.
 */
#include <gtest/gtest.h>

#include "Refusal.hpp"
#include "TestWorld.hpp"
#include "platform/Dump.hpp"
#include "platform/SceneFile.hpp"

namespace vb::test {
namespace {

// A plain record, as a store keeps one per thing on its shelf.
struct ShelfItem {
    std::string name;
    int price = 0;
    std::vector<float> stats;
    // Given in JSON as an object's name; an item that leaves it out keeps an empty reference.
    Ref<GameObject> picture;

    void Describe(Fields& f) {
        f("name", name)("price", price)("stats", stats)("picture", picture);
    }
};

struct Aisle {
    std::string label;
    std::vector<ShelfItem> items;
    void Describe(Fields& f) { f("label", label)("items", items); }
};

class Shelf : public Component {
  public:
    std::vector<ShelfItem> items;
    Aisle aisle;
    std::map<std::string, int> stock;

    void Describe(Fields& f) override {
        f("items", items)("aisle", aisle)("stock", stock);
        // Judges the values already read into the map. The first negative count becomes the text
        // of the refusal, an empty string means nothing is wrong, and a stock of 0 passes.
        f.Check([this]() -> std::string {
            for (const auto& [name, count] : stock)
                if (count < 0) return "stock of \"" + name + "\" is below 0";
            return {};
        });
    }
};

class RecordFields : public ::testing::Test {
  protected:
    // The pictures are made because a name that finds no object is refused. The returned component
    // belongs to the world w.
    Shelf& MakeShelf() {
        w.Make("PictureA");
        w.Make("PictureB");
        return w.Make("Shelf").AddComponent<Shelf>();
    }
    TestWorld w;
};

TEST_F(RecordFields, ListsOfRecordsReadTheirFieldsAndReferencesAndDumpAsWritten) {
    Shelf& shelf = MakeShelf();
    const Json fields = Json::parse(R"({
        "items": [{"name": "Red", "price": 0, "picture": "PictureA"},
                  {"name": "Blue", "price": 250, "stats": [3, 0.15], "picture": "PictureB"}],
        "aisle": {"label": "Front", "items": [{"name": "Green", "price": 9}]},
        "stock": {"Red": 2, "Blue": 0}})");
    SceneFile::ApplyFields(shelf, fields, "test");

    ASSERT_EQ(shelf.items.size(), 2u);
    EXPECT_EQ(shelf.items[1].name, "Blue");
    EXPECT_EQ(shelf.items[1].price, 250);
    EXPECT_EQ(shelf.items[1].stats, (std::vector<float>{3, 0.15f}));
    EXPECT_EQ(shelf.items[0].picture.Get(), FindObjectNamed("PictureA"));
    EXPECT_EQ(shelf.items[1].picture.Get(), FindObjectNamed("PictureB"));
    ASSERT_EQ(shelf.aisle.items.size(), 1u);
    EXPECT_EQ(shelf.aisle.items[0].name, "Green");
    EXPECT_FALSE(shelf.aisle.items[0].picture);
    EXPECT_EQ(shelf.stock.at("Red"), 2);

    // The dump writes what was read, so it reads back to the same values.
    const Json dumped = DumpComponent(shelf)["fields"];
    EXPECT_EQ(dumped["items"][1]["picture"], "PictureB");
    Shelf& copy = w.Make("Copy").AddComponent<Shelf>();
    SceneFile::ApplyFields(copy, dumped, "test");
    // Comparing dump with dump covers the described fields without needing an operator== on the
    // records.
    EXPECT_EQ(DumpComponent(copy)["fields"], dumped);
}

TEST_F(RecordFields, AFaultInsideARecordNamesTheFieldTheItemAndTheRecordsField) {
    // Items count from 0, so {"prize": 3} in second place is item 1. Where "item 1" is listed
    // twice, the first is the aisle's second item and the other the second number in its stats.
    const struct {
        const char* fields;
        std::vector<std::string> mentions;
    } cases[] = {
        {R"({"items": [{"name": "A"}, {"prize": 3}]})",
         {"where", "field \"items\"", "item 1", "unknown field \"prize\""}},
        {R"({"items": [{"price": "cheap"}]})",
         {"field \"items\"", "item 0", "field \"price\"", "expected a whole number"}},
        {R"({"aisle": {"items": [{}, {"stats": [1, "x"]}]}})",
         {"field \"aisle\"", "field \"items\"", "item 1", "field \"stats\"", "item 1",
          "expected a number"}},
        {R"({"items": [{"picture": "Nowhere"}]})", {"field \"items\"", "no object at \"Nowhere\""}},
        {R"({"items": {"name": "A"}})", {"field \"items\"", "expected a list"}},
        {R"({"aisle": [1]})", {"field \"aisle\"", "expected an object of fields"}},
        {R"({"stock": {"Red": -1}})", {"where", "stock of \"Red\" is below 0"}},
    };
    for (const auto& c : cases) {
        // A new shelf for each case, so nothing a refused one had already read is carried over.
        Shelf& shelf = MakeShelf();
        ExpectRefused<SceneError>(
            [&] { SceneFile::ApplyFields(shelf, Json::parse(c.fields), "where"); }, c.mentions,
            c.fields);
    }
}

}  // namespace
}  // namespace vb::test
