/*
 * Runs a series of echo requests to one line on the calling thread and lists the replies. Run
 * checks the choice, resolves the address and shows the window before RunSeries sends anything;
 * the retry button comes back through Run with the host's current selection. The flag running_
 * spans the series and turns away the calls that pending events may bring in meanwhile. Changed
 * hands each new state to the listener.
 */
#include "core/ui/SpeedTestModel.h"

#include <exception>
#include <optional>

#include "core/base/ServerDecoding.h"
#include "core/base/TextSplit.h"
#include "core/base/TextTrim.h"
#include "core/latency/EchoProfiles.h"
#include "core/latency/SingleTestLines.h"
#include "core/lines/CaseFold.h"
#include "core/lines/LineCatalogue.h"
#include "core/protocol/AccountMessages.h"
#include "core/ui/MessageBoxes.h"

namespace dezor {

namespace {

constexpr int kRequestsPerSeries = 7;
constexpr TextView kLinePlaceholder = u"选择服务器";

constexpr MessageTexts kCaption{u"速度测试", u"Test Speed"};
constexpr MessageTexts kRetryCaption{u"重新测试", u"Retry Test"};
constexpr MessageTexts kLineMissingMessage{u"发生错误，请关闭程序再重新运行",
                                           u"Error occurred, please close the program to run"};
constexpr MessageTexts kLineBoxEmptyMessage{u"发生错误，请关闭程序再重新运行",
                                            u"The error occurred, please retry"};

bool LineChosen(TextView lineText) {
  // The placeholder counts wherever it stands in the text, and a text of blanks alone is no choice
  // either.
  return !ContainsIgnoringCase(lineText, kLinePlaceholder) && !Trim(lineText).empty();
}

// The line's address: its first catalogue field, decoded. Empty (after a
// message) when the catalogue has no such line; the series then ends with
// its first request, which cannot resolve an empty name.
Text LineAddress(const ClientContext& context, const SpeedTestLine& line) {
  const Text value =
      LineValue(context.session.LineCatalogue.get(), line.area, line.line);
  if (value.empty()) {
    ShowWarningBox(context, kLineMissingMessage.In(context.localizer));
    return {};
  }
  return DecodeServerField(SplitTo5(value, u",")[0]);
}

// One request; nothing when it could not be made.
std::optional<EchoResult> Echo(PingerPort& pinger, const Text& address) {
  try {
    return pinger.Echo(address, kSingleLineEcho);
  } catch (const std::exception&) {
    // The exception becomes an empty result, which RunSeries takes as the end of the series, so
    // its closing steps still run.
    return std::nullopt;
  }
}

}  // namespace

SpeedTestOutcome SpeedTestModel::Run(const SpeedTestLine& line) {
  if (running_) return SpeedTestOutcome::Busy;
  if (!LineChosen(line.line)) return SpeedTestOutcome::LineBoxFocus;

  const Text address = LineAddress(context_, line);
  state_.ListBox1.clear();
  ShowWindow();
  RunSeries(address);
  return SpeedTestOutcome::Ran;
}

void SpeedTestModel::Button1Click() {
  if (running_) return;
  state_.ListBox1.clear();
  if (Run(host_.SelectedLine()) == SpeedTestOutcome::LineBoxFocus) host_.FocusLineBox();
}

void SpeedTestModel::CloseClick() { state_.visible = false; }

void SpeedTestModel::ShowWindow() {
  const Localizer& localizer = context_.localizer;
  state_.caption = kCaption.In(localizer);
  state_.Button1.text = kRetryCaption.In(localizer);
  state_.place.Raise();
  state_.visible = true;
  // Comes last, so a listener that renders at once finds the texts, the placing request and the
  // visibility already set.
  Changed();
}

void SpeedTestModel::RunSeries(const Text& address) {
  // Must be set before pending events run: a click handled there can reach Run or Button1Click
  // again, and only this flag stops a nested series.
  running_ = true;
  state_.Button1.enabled = false;
  host_.SeriesStarted();
  // The window appears before the first request holds the thread.
  Changed();
  context_.loop.ProcessPendingEvents();

  // Terminating is asked before each request because the events handled after the previous one may
  // have begun the program's end.
  for (int request = 0; request < kRequestsPerSeries && !context_.loop.Terminating(); ++request) {
    const std::optional<EchoResult> result = Echo(pinger_, address);
    if (!result) break;
    // Only the label follows the selection; the address stays fixed for the series, so choosing
    // another line midway changes the label of later replies, not their target.
    const Text lineText = host_.SelectedLine().line;
    if (lineText.empty()) ShowWarningBox(context_, kLineBoxEmptyMessage.In(context_.localizer));
    const std::optional<Text> reply =
        SingleTestLineFor(SingleTestLabel(lineText), *result, kSingleLineEcho);
    if (!reply) break;
    state_.ListBox1.push_back(*reply);
    Changed();
    context_.loop.ProcessPendingEvents();
  }

  // Reached by a full series and by both breaks. The flag falls before the host hears of the end,
  // so SeriesRunning is already false in its handler.
  running_ = false;
  state_.Button1.enabled = true;
  host_.SeriesEnded();
  Changed();
}

void SpeedTestModel::Changed() {
  if (onChange_) onChange_();
}

}  // namespace dezor
