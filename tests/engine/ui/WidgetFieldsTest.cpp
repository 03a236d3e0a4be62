/*
 * Checks that text and image fields are read from a scene file, are kept by a copy of the objects,
 * and that a bad name in a field is reported in a way that helps to mend the file.
 */
#include "platform/engine/Instantiate.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace {

constexpr const char* labelScene = R"({"objects": [
  {"name": "Hud", "components": [{"type": "Canvas", "sortingOrder": 2}], "children": [
    {"name": "Cash", "components": [
      {"type": "Text", "text": "$250", "fontSize": 32, "alignment": "bottomRight", "color": "#FFCC00",
       "raycastTarget": false}]},
    {"name": "Health", "components": [
      {"type": "Image", "sprite": "bar_fill", "fillAmount": 1.5, "preserveAspect": true}]}]}]})";

class WidgetFields : public ui_test::UiTest {};

}  // namespace

TEST_F(WidgetFields, TextAndImageReadTheirFieldsAndSurviveACopy) {
  Load(labelScene);
  engine::GameObject& copy = *engine::Instantiate(Object("Hud"));
  // Runs the same checks on original and copy, so a field lost in copying fails under the copy's
  // trace.
  for (engine::GameObject* hud : {&Object("Hud"), &copy}) {
    SCOPED_TRACE(hud->name);
    const auto& cash = *hud->Find("Cash")->GetComponent<engine::Text>();
    EXPECT_EQ(cash.text, "$250");
    EXPECT_EQ(cash.fontSize, 32);
    EXPECT_EQ(cash.alignment, engine::TextAlignment::BottomRight);
    // Hex CC is 204, and 204 / 255 = 0.8; without alpha digits the colour is opaque.
    EXPECT_EQ(cash.color, (engine::Color{1.0f, 0.8f, 0.0f, 1.0f}));
    EXPECT_FALSE(cash.raycastTarget);
    const auto& health = *hud->Find("Health")->GetComponent<engine::Image>();
    EXPECT_EQ(health.sprite, "bar_fill");
    // The file's 1.5 is clamped to a full image.
    EXPECT_EQ(health.fillAmount(), 1.0f);
    EXPECT_TRUE(health.preserveAspect);
  }
  auto& health = Get<engine::Image>("Hud/Health");
  health.SetFillAmount(-0.5f);
  EXPECT_EQ(health.fillAmount(), 0.0f);
  health.SetFillAmount(0.3f);
  EXPECT_EQ(health.fillAmount(), 0.3f);
}

TEST_F(WidgetFields, AnUnknownAlignmentIsALoadErrorListingTheNamesThatWork) {
  const std::string scene = R"({"objects": [{"name": "Title", "components": [
    {"type": "Text", "alignment": "centre"}]}]})";
  try {
    Load(scene);
    // Reached when no error is thrown, which would otherwise let the test pass unnoticed.
    ADD_FAILURE() << "accepted";
  } catch (const engine::SceneLoadError& error) {
    const std::string message = error.what();
    EXPECT_NE(message.find("object \"Title\", component Text, field \"alignment\": unknown text alignment \"centre\""),
              std::string::npos)
        << message;
    // The quoted "centre" does not contain "center", so this match has to come from the list of
    // valid names.
    EXPECT_NE(message.find("center"), std::string::npos) << message;
  }
}
