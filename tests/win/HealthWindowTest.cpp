// The connection quality window's graph drawn with GDI at 96 and 192 DPI, and
// the window itself on a connected line's figures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstdio>
#include <string>
#include <vector>

#include "core/health/HealthGraph.h"
#include "platform/sim/PostedHealthProber.h"
#include "platform/sim/SimPinger.h"
#include "support/UiTestBench.h"
#include "win/DialogInput.h"
#include "win/WindowPicture.h"
#include "win32ui/DpiScale.h"
#include "win32ui/HealthGraphPainter.h"
#include "win32ui/HealthWindow.h"
#include "win32ui/res/ControlIds.h"

namespace dezor::win32ui {
namespace {

// A 24-bit picture of the graph drawn off screen.
class GraphPicture {
 public:
  // Makes a bitmap whose pixels GDI draws into and the test reads directly from memory.
  GraphPicture(int width, int height) : width_(width), height_(height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    // With row 0 at the top, y means the same in At as in the drawing calls.
    info.bmiHeader.biHeight = -height;  // top-down
    info.bmiHeader.biPlanes = 1;
    // At 32 bits a row is exactly width times 4 bytes with no padding, which the index in At and
    // the byte count in Save rely on.
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    dc_ = CreateCompatibleDC(nullptr);
    bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_), nullptr, 0);
    // The context's first bitmap is kept so that the destructor can put it back.
    previous_ = SelectObject(dc_, bitmap_);
  }
  // The order counts: a bitmap still selected into a context cannot be deleted.
  ~GraphPicture() {
    SelectObject(dc_, previous_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  HDC Dc() const { return dc_; }
  // The point must lie inside the picture; nothing is checked here, and Near tests its points
  // before it calls.
  COLORREF At(int x, int y) const {
    // GDI may hold drawing calls back in a batch, so they are flushed before the memory is read.
    GdiFlush();
    const std::uint32_t pixel = bits_[static_cast<std::size_t>(y) * width_ + x];
    // The bitmap keeps red in the high byte and COLORREF in the low one, so the pixel 0x00FF0000
    // becomes RGB(255, 0, 0), which is 0x000000FF.
    return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
  }
  // Whether some pixel within `radius` of (x, y) has `colour`.
  bool Near(int x, int y, COLORREF colour, int radius) const {
    // Searches a square, 3 by 3 pixels for radius 1, and asks for the exact colour; points off the
    // picture are skipped.
    for (int dy = -radius; dy <= radius; ++dy) {
      for (int dx = -radius; dx <= radius; ++dx) {
        const int px = x + dx, py = y + dy;
        if (px >= 0 && py >= 0 && px < width_ && py < height_ && At(px, py) == colour) return true;
      }
    }
    return false;
  }
  // For a person to look at, as the window pictures are.
  void Save(const char* name) const {
    const char* folder = std::getenv("DEZOR_TEST_SCREENSHOTS");
    // Without a folder nothing is written, so an ordinary run leaves no files.
    if (folder == nullptr || *folder == '\0') return;
    GdiFlush();
    BITMAPFILEHEADER file{};
    BITMAPINFOHEADER info{};
    info.biSize = sizeof(info);
    info.biWidth = width_;
    info.biHeight = -height_;
    info.biPlanes = 1;
    info.biBitCount = 32;
    info.biCompression = BI_RGB;
    const DWORD bytes = static_cast<DWORD>(width_) * height_ * 4;
    // The letters "BM" in little-endian order, which open every bitmap file.
    file.bfType = 0x4D42;
    // The headers take 14 and 40 bytes, so the pixels start at 54. A 496 by 230 picture has 456320
    // bytes of pixels and a file size of 456374.
    file.bfOffBits = sizeof(file) + sizeof(info);
    file.bfSize = file.bfOffBits + bytes;
    const std::string path = std::string(folder) + "\\" + name + ".bmp";
    // A file that cannot be opened is passed over; the picture is an extra and does not decide the
    // test.
    if (FILE* out = std::fopen(path.c_str(), "wb")) {
      std::fwrite(&file, sizeof(file), 1, out);
      std::fwrite(&info, sizeof(info), 1, out);
      std::fwrite(bits_, 1, bytes, out);
      std::fclose(out);
    }
  }

 private:
  int width_;
  int height_;
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ previous_ = nullptr;
  // Points into the memory of bitmap_ and is valid only as long as that bitmap; it is not freed
  // separately.
  std::uint32_t* bits_ = nullptr;
};

TEST(HealthGraphPainterTest, TheLineAndTheLossMarksLandWhereThePlotPutsThemAtEachDpi) {
  // Five minutes around 40 ms with a 90 ms peak and two losses.
  std::deque<HealthSamples::Sample> samples;
  // The values run from 40 to 46 and start again, so the 90 at sample 60 stands out as the peak.
  for (std::size_t i = 0; i < kHealthWindowSamples; ++i) samples.push_back(40 + static_cast<int>(i % 7));
  samples[60] = 90;
  samples[90] = std::nullopt;
  samples[120] = std::nullopt;
  for (const UINT dpi : {96u, 192u}) {
    SCOPED_TRACE(dpi);
    const int width = ScaleForDpi(496, dpi);
    const int height = ScaleForDpi(230, dpi);
    GraphPicture picture(width, height);
    PaintHealthGraph(picture.Dc(), RECT{0, 0, width, height}, samples, dpi);
    picture.Save(dpi == 96 ? "health-graph-96" : "health-graph-192");

    // Plotted with the same samples and size as the painting, whose rectangle starts at (0, 0), so
    // plot points are picture pixels.
    const HealthGraphPlot plot = PlotHealth(samples, width, height);
    // The first loss is sample 90, so the first line still runs unbroken from sample 0 and its
    // point 60 is the peak.
    const GraphPoint peak = plot.lines[0][60];
    EXPECT_TRUE(picture.Near(peak.x, peak.y, kHealthLineColour, 1));
    EXPECT_TRUE(picture.Near(plot.lossX[0], height - 3, kHealthLossColour, 1));
    EXPECT_TRUE(picture.Near(plot.lossX[1], height - 3, kHealthLossColour, 1));
    // The field stays white well away from the line and the marks.
    EXPECT_EQ(picture.At(width / 2, ScaleForDpi(4, dpi) + plot.gridY.back() + ScaleForDpi(20, dpi)),
              RGB(255, 255, 255));
    // The pens follow the DPI: the line is twice as thick at 192.
    int thickness = 0;
    // Counts the whole column through the peak, where the steep sides can add pixels, so only a
    // lower bound is checked: 2 at 96 DPI, 4 at 192.
    for (int y = 0; y < height; ++y) {
      if (picture.At(peak.x, y) == kHealthLineColour) ++thickness;
    }
    EXPECT_GE(thickness, ScaleForDpi(2, dpi));
  }
}

TEST(HealthWindowTest, ShowsTheConnectedLinesFiguresAndGraph) {
  dezor::test::UiTestBench b;
  sim::SimPinger pinger;
  pinger.Script(u"10.8.0.1", sim::SimPinger::Reply(48));
  sim::PostedHealthProber prober(pinger, b.loop);
  ConnectionHealth health({b.loop, prober, b.tray, b.diagnostics, b.localizer});
  health.Start(u"10.8.0.1");
  // The minute passes on the bench's loop, without real waiting. The 31 samples expected below fit
  // one probe at the start and one every 2 seconds: 60 / 2 + 1.
  b.loop.AdvanceBy(60000);
  // Opened only after the samples exist, so the window must show them at once and not wait for the
  // next probe.
  HealthWindow window(b.context, health);
  ASSERT_TRUE(test::OpenModeless(window, IDD_HEALTH));
  // The delay shown is 43 for scripted replies of 48; equal replies give no jitter, and none is
  // lost.
  EXPECT_EQ(test::TextOf(window, IDC_health_figures), u"延迟 43ms 抖动 0ms 丢包 0%");
  EXPECT_EQ(test::TextOf(window, IDC_health_verdict), u"线路状态：稳定");
  EXPECT_EQ(window.State().samples.size(), 31u);
  dezor::test::SaveWindowPicture(window.Handle(), "health-window");
  test::ClickCloseBox(window);
  EXPECT_EQ(window.Handle(), nullptr);
}

}  // namespace
}  // namespace dezor::win32ui
