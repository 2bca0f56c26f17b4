/*
 * Lays pages out in a row inside the scroll view's inner container and turns them by moving that
 * container to minus the page index times the view width. scrollToPage() notes its goal in
 * pendingPage_, and currentPage_ follows only when onAutoScrollFinished() runs;
 * setCurrentPageIndex() jumps there directly and drops the pending goal.
 */
#include "engine/ui/PageView.h"

#include <algorithm>
#include <cmath>

namespace qw::ui {

PageView* PageView::create() { return createAutoreleased<PageView>(); }

bool PageView::init() {
  if (!ScrollView::init()) return false;
  setDirection(Direction::Horizontal);
  setInertiaScrollEnabled(false);
  setBounceEnabled(true);
  return true;
}

Layout* PageView::getPage(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= pages_.size()) return nullptr;
  return pages_[static_cast<size_t>(index)].get();
}

void PageView::addPage(Layout* page) { insertPage(page, static_cast<int>(pages_.size())); }

void PageView::insertPage(Layout* page, int index) {
  // A null page or one already in the list is ignored, so each page has a single index.
  if (!page || std::find(pages_.begin(), pages_.end(), page) != pages_.end()) return;
  index = std::clamp(index, 0, static_cast<int>(pages_.size()));
  pages_.insert(pages_.begin() + index, page);
  addChild(page);
  layoutPages();
}

void PageView::removePage(Layout* page) {
  auto it = std::find(pages_.begin(), pages_.end(), page);
  if (it == pages_.end()) return;
  removeChild(page, true);
  pages_.erase(it);
  // Removing the last of three pages while it is shown moves the index from 2 to 1. With no pages
  // left it becomes 0.
  currentPage_ = std::clamp(currentPage_, 0, std::max(0, static_cast<int>(pages_.size()) - 1));
  layoutPages();
  setCurrentPageIndex(currentPage_);
}

// An index out of range gives a null page, which is never in the list, so nothing is removed.
void PageView::removePageAtIndex(int index) { removePage(getPage(index)); }

void PageView::removeAllPages() {
  for (auto& page : pages_) removeChild(page.get(), true);
  pages_.clear();
  currentPage_ = 0;
  layoutPages();
}

void PageView::layoutPages() {
  const Size& view = getContentSize();
  for (size_t i = 0; i < pages_.size(); ++i) {
    pages_[i]->setContentSize(view);
    pages_[i]->setPosition({static_cast<float>(i) * view.width, 0.0f});
  }
  Vec2 keep = getInnerContainerPosition();
  // Three pages in a 320 wide view sit at 0, 320 and 640 in a container 960 wide. Without pages it
  // stays one view wide.
  setInnerContainerSize({view.width * static_cast<float>(std::max<size_t>(1, pages_.size())), view.height});
  setInnerContainerPosition(clampToBounds({keep.x, 0.0f}));
}

void PageView::onContentSizeChanged() {
  ScrollView::onContentSizeChanged();
  // The size can change before the inner container exists.
  if (getInnerContainer()) layoutPages();
}

void PageView::setCurrentPageIndex(int index) {
  if (pages_.empty()) return;
  index = std::clamp(index, 0, static_cast<int>(pages_.size()) - 1);
  stopAutoScroll();
  pendingPage_ = -1;
  currentPage_ = index;
  setInnerContainerPosition({-static_cast<float>(index) * getContentSize().width, 0.0f});
}

void PageView::scrollToPage(int index, float seconds) {
  if (pages_.empty()) return;
  index = std::clamp(index, 0, static_cast<int>(pages_.size()) - 1);
  pendingPage_ = index;
  float target = -static_cast<float>(index) * getContentSize().width;
  // The scroll takes a distance, not a place: from -100 to page 1 of a 320 wide view it is -220.
  startAutoScroll({target - getInnerContainerPosition().x, 0.0f}, seconds, true);
}

void PageView::handleReleaseLogic(Touch* touch) {
  if (!isDragging() || pages_.empty()) {
    ScrollView::handleReleaseLogic(touch);
    return;
  }
  // Read before the base class ends the drag.
  Vec2 velocity = releaseVelocity();
  ScrollView::handleReleaseLogic(touch);  // ends the drag; its bounce is replaced below
  float width = getContentSize().width;
  float shown = width > 0.0f ? -getInnerContainerPosition().x / width : 0.0f;
  int target = static_cast<int>(std::lround(shown));
  // A flick counts from the page the drag left, and only if the container has already moved that
  // way. On page 0 with 0.2 of page 1 showing, rounding gives 0 but a fast leftward flick gives 1.
  // A target past either end is clamped by scrollToPage().
  if (velocity.x <= -kFlickSpeed && shown > static_cast<float>(currentPage_)) target = currentPage_ + 1;
  if (velocity.x >= kFlickSpeed && shown < static_cast<float>(currentPage_)) target = currentPage_ - 1;
  scrollToPage(target);
}

void PageView::onAutoScrollFinished() {
  if (pendingPage_ < 0) return;
  currentPage_ = pendingPage_;
  // Cleared before the callback runs, so a scroll the callback starts keeps its own pending page.
  pendingPage_ = -1;
  if (pageCallback_) pageCallback_(this, EventType::Turning);
}

}  // namespace qw::ui
