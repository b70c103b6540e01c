// The widgets' fields and operations, by name, for scene files, buttons and scenarios.
#include "engine/core/engine_types.h"
#include "engine/core/engine.h"
#include "platform/input.h"
#include "platform/registry.h"
#include "platform/ui.h"

namespace bb {
namespace {
/// A slider's value set by name: a scene being built or an object being copied sets it
/// quietly (its listeners are not awake yet); the scenario runner moves it as a touch would.
void SetSliderValue(Slider& s, float v) {
  Engine* e = Engine::Current();
  // With no current engine this counts as a live change, so onValueChanged fires if the stored
  // value differs.
  if (e && e->building())
    s.SetValueWithoutNotify(v);
  else
    s.SetValue(v);
}
}  // namespace

void RegisterUiTypes() {
  auto& r = TypeRegistry::Global();
  r.Register<Canvas>("Canvas")
      .Field("sortingOrder", &Canvas::sortingOrder)
      .Field("worldSpace", &Canvas::worldSpace)
      .Field("worldScale", &Canvas::worldScale);
  r.Register<Rect>("Rect")
      .Field("anchorMin", &Rect::anchorMin)
      .Field("anchorMax", &Rect::anchorMax)
      .Field("pivot", &Rect::pivot)
      .Field("anchoredPosition", &Rect::anchoredPosition)
      .Field("sizeDelta", &Rect::sizeDelta);
  r.Register<Image>("Image")
      .Field("color", &Image::color)
      .Field("sprite", &Image::sprite)
      .Property<float>("fillAmount", [](const Image& i) { return i.fillAmount; },
                       [](Image& i, float v) { i.SetFillAmount(v); })
      .Field("filled", &Image::filled)
      .Field("fillMethod", &Image::fillMethod)
      .Field("raycastTarget", &Image::raycastTarget)
      .Field("cornerRadius", &Image::cornerRadius);
  r.Register<Text>("Text")
      .Field("text", &Text::text)
      .Field("fontSize", &Text::fontSize)
      .Field("color", &Text::color)
      .Field("alignment", &Text::alignment);
  r.Register<Button>("Button")
      .Field("onClick", &Button::onClick)
      .Field("interactable", &Button::interactable)
      .Property<std::string>("key", [](const Button& b) { return b.key; },
                             [](Button& b, std::string name) {
                               if (!name.empty() && KeyNamed(name) == Key::Count)
                                 throw FieldError("no key named '" + name + "' (" + std::string(KeyNames()) + ")");
                               b.key = std::move(name);
                             })
      .Op("Press", &Button::Press);
  r.Register<Dialog>("Dialog")
      .Field("blocksTouches", &Dialog::blocksTouches)
      .Field("backButton", &Dialog::backButton)
      .Field("onBack", &Dialog::onBack);
  r.Register<Slider>("Slider")
      .Field("minValue", &Slider::minValue)
      .Field("maxValue", &Slider::maxValue)
      .Field("wholeNumbers", &Slider::wholeNumbers)
      .Field("fillImage", &Slider::fillImage)
      .Field("onValueChanged", &Slider::onValueChanged)
      .Field("interactable", &Slider::interactable)
      .Property<float>("value", [](const Slider& s) { return s.value(); }, SetSliderValue)
      .Property<float>("normalizedValue", [](const Slider& s) { return s.normalizedValue(); },
                       [](Slider& s, float t) {
                         SetSliderValue(s, s.minValue + (s.maxValue - s.minValue) * Mathf::Clamp01(t));
                       });
  r.Register<GridLayout>("GridLayout")
      .Field("cellSize", &GridLayout::cellSize)
      .Field("spacing", &GridLayout::spacing)
      .Field("columns", &GridLayout::columns)
      .Field("padding", &GridLayout::padding);
  r.Register<ScrollView>("ScrollView")
      .Field("content", &ScrollView::content)
      .Property<float>("verticalNormalizedPosition",
                       [](const ScrollView& s) { return s.verticalNormalizedPosition(); },
                       [](ScrollView& s, float v) { s.SetVerticalNormalizedPosition(v); });
}

}  // namespace bb
