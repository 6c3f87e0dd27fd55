// Game-pick links: the delimited-list reading of a navigated address, the
// pick into the session, and the chooser that puts a pick into the main
// window's game labels and route type.
#include "FuzzSupport.h"
#include "core/lines/CaseFold.h"
#include "core/lines/GameChooserLink.h"
#include "core/lines/GameRoutes.h"
#include "core/ui/GameChooserModel.h"
#include "core/ui/MainWindowState.h"
#include "support/UiTestBench.h"

namespace {

using namespace dezor;

// The list ends at the first NUL; unquoted items hold neither the delimiter
// nor blanks or control characters.
void CheckList(TextView text, char16_t delimiter) {
  const bool quoted = text.find(u'"') != TextView::npos;
  for (const Text& item : SplitDelimitedList(text, delimiter)) {
    FUZZ_ASSERT(item.find(u'\0') == Text::npos);
    if (quoted) continue;
    for (const char16_t c : item) FUZZ_ASSERT(c != delimiter && c > u' ');
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Text address = fuzz::FuzzText(fuzz::Bytes(data, size));
  CheckList(address, u'#');
  CheckList(address, u'=');

  const bool marked = ContainsIgnoringCase(address, u"WebGameJqId");
  Session before;
  before.ChosenRouteName = u"r";
  before.ChosenGameName = u"g";
  before.ChosenGameArea = u"a";
  before.ChosenGameServer = u"s";
  Session session = before;
  const GamePick pick = GameChooserLink(address, session);
  FUZZ_ASSERT((pick == GamePick::kNotAPick) == !marked);
  if (pick == GamePick::kNotAPick) {
    FUZZ_ASSERT(session.ChosenRouteName == u"r" && session.ChosenGameName == u"g" &&
                session.ChosenGameArea == u"a" && session.ChosenGameServer == u"s");
  }

  // The chooser: a pick closes it; a whole pick fills the main window.
  test::UiTestBench bench;
  bench.session.ControlServerAddress = u"127.0.0.1:8080";
  MainWindowState main;
  main.routetype.items = {u"全部游戏", u"wow", u"LOL", u"cf"};
  main.routetype.selected = 0;
  main.gamenameinfo.text = u"请选择游戏";
  GameChooserModel chooser(bench.context, main);
  chooser.FormShow();
  chooser.wb2NavigateComplete2(address);
  FUZZ_ASSERT(chooser.State().closeRequested == marked);
  if (pick == GamePick::kComplete) {
    FUZZ_ASSERT(main.gamenameinfo.text == bench.session.ChosenGameName);
    FUZZ_ASSERT(main.gameareainfo.text == bench.session.ChosenGameArea);
    FUZZ_ASSERT(main.gameclassinfo.text == bench.session.ChosenGameServer);
    const int routeType = FindRouteType(main.routetype.items, bench.session.ChosenRouteName);
    FUZZ_ASSERT(main.routetype.selected ==
                (routeType >= 0 ? std::optional<int>(routeType) : std::nullopt));
  } else {
    FUZZ_ASSERT(main.gamenameinfo.text == u"请选择游戏" && main.routetype.selected == 0);
  }
  return 0;
}
