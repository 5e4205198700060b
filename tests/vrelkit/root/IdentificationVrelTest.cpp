// The root's identification over the core identification: the machine
// width in whole microns, feature groups added to the caller's map without
// overwriting, and subscribers handed the root itself.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <thread>

#include "vrelkit/root/RootRig.h"

namespace {

// An empty core means that the printer never got a width. The expected value is then the one the
// caller started with.
struct WidthRow {
    const char* title;
    std::optional<Length> core;
    bool expectedResult;
    int32_t expectedMicrons;
    friend void PrintTo(const WidthRow& r, std::ostream* os) { *os << r.title; }
};

class MachineWidthTest : public ::testing::TestWithParam<WidthRow> {};

TEST_P(MachineWidthTest, GivesWholeMicronsOrLeavesTheValue) {
    RootRig rig;
    if (GetParam().core) {
        rig.updater.identification->setMachineWidth(*GetParam().core);
    }
    // No row expects -7 from a conversion, so it shows whether the value was left alone.
    int32_t microns = -7;
    EXPECT_EQ(rig.root.getMachineWidth(microns), GetParam().expectedResult);
    EXPECT_EQ(microns, GetParam().expectedMicrons);
}

// The second row is 42 units at 600 per inch: 42 * 25400 / 600 = 1778 microns. In the first row
// the resolution is 0.0 and the 1600 is taken as microns.
INSTANTIATE_TEST_SUITE_P(Widths, MachineWidthTest,
                         ::testing::Values(WidthRow{"microns", Length(0.0, 1600.0), true, 1600},
                                           WidthRow{"600 per inch", Length(600.0, 42.0), true, 1778},
                                           WidthRow{"none", std::nullopt, false, -7}),
                         [](const ::testing::TestParamInfo<WidthRow>& info) {
                             return "Row" + std::to_string(info.index);
                         });

TEST(IdentificationVrelTest, FeaturesAreAddedAsFlagsAndKeepWhatTheCallerHad) {
    RootRig rig;
    // Covers a number, a text and a flag: 0 becomes false, "on" becomes true, and the false for
    // kept must not replace the true that the caller already has.
    rig.updater.identification->setFeature(
        "print", {{"zero", Versatype(int32_t(0))}, {"text", Versatype("on")}, {"kept", Versatype(false)}});

    std::map<std::string, bool> features{{"kept", true}};
    // No group called scan was set, so the answer is false and the map stays as it was.
    EXPECT_FALSE(rig.root.getFeatures("scan", features));
    EXPECT_EQ(features, (std::map<std::string, bool>{{"kept", true}}));

    EXPECT_TRUE(rig.root.getFeatures("print", features));
    EXPECT_EQ(features, (std::map<std::string, bool>{{"kept", true}, {"text", true}, {"zero", false}}));
}

// Reads the model name inside the callback, so the test sees what the identification answers at
// that moment and not only after the change is over.
class ModelNameReader final : public IIdentificationVrel::IStatusSubscriber {
public:
    void onStatusChange(IIdentificationVrel* identification) override {
        received = identification;
        modelName = identification->getModelName();
    }
    IIdentificationVrel* received = nullptr;
    std::string modelName;
};

TEST(IdentificationVrelTest, ASubscriberReadsTheNewValuesThroughTheRoot) {
    RootRig rig;
    ModelNameReader reader;
    ASSERT_TRUE(rig.root.subscribe(&reader));
    std::thread writer([&] { rig.writeModelName("Model 36"); });
    writer.join();
    // The root has several interfaces as bases, so it is converted to the identification one
    // before the addresses are compared.
    EXPECT_EQ(reader.received, static_cast<IIdentificationVrel*>(&rig.root));
    EXPECT_EQ(reader.modelName, "Model 36");
    EXPECT_EQ(rig.root.unsubscribe(&reader), &reader);
}

}  // namespace
