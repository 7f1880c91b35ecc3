#pragma once
// Placing the batch window's controls: each is made under its object name at
// a fixed place, as the window's layout gives them.
#include <QRect>
#include <QString>
#include <QWidget>
#include <utility>

namespace plumvex::gui {

// A new control of type W in `parent`, named `name` and placed at `geometry`;
// `args` go to W's constructor before the parent.
template <class W, class... Args>
W* Make(QWidget* parent, const char* name, QRect geometry, Args&&... args) {
  auto* w = new W(std::forward<Args>(args)..., parent);
  w->setObjectName(QString::fromLatin1(name));
  w->setGeometry(geometry);
  return w;
}

}  // namespace plumvex::gui
