#pragma once
// Pages side by side, one view wide each, turned by dragging or by code.
//
// A drag snaps on release to the nearest page, or to the next one in the
// direction of a flick. When a turn (or scrollToPage) arrives, the page-turning
// event fires with the page now shown, also when it is the page it was on.

#include <functional>
#include <vector>

#include "engine/ui/ScrollView.h"

namespace qw::ui {

class PageView : public ScrollView {
 public:
  enum class EventType { Turning };
  using PageEventCallback = std::function<void(Ref* sender, EventType type)>;

  static constexpr float kTurnSeconds = 0.3f;
  static constexpr float kFlickSpeed = 300.0f;  // points per second that turn a page whatever the distance

  static PageView* create();
  bool init() override;

  void addPage(Layout* page);
  void insertPage(Layout* page, int index);
  void removePage(Layout* page);
  void removePageAtIndex(int index);
  void removeAllPages();
  [[nodiscard]] size_t getPageCount() const { return pages_.size(); }
  [[nodiscard]] Layout* getPage(int index) const;

  void scrollToPage(int index, float seconds = kTurnSeconds);
  /// Shows the page at once, without an event.
  void setCurrentPageIndex(int index);
  [[nodiscard]] int getCurrentPageIndex() const { return currentPage_; }

  using ScrollView::addEventListener;
  void addEventListener(PageEventCallback callback) { pageCallback_ = std::move(callback); }

  PageView() = default;

 protected:
  void handleReleaseLogic(Touch* touch) override;
  void onAutoScrollFinished() override;
  void onContentSizeChanged() override;

 private:
  void layoutPages();

  std::vector<RefPtr<Layout>> pages_;
  int currentPage_ = 0;
  int pendingPage_ = -1;
  PageEventCallback pageCallback_;
};

}  // namespace qw::ui
