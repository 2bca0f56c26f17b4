#pragma once
// What the continue offer needs of the game it was opened over: continue the
// play with a new round, or end it.

class DeathTimerHost {
 public:
  /// Shows the next statement (a round change when skipped is set).
  virtual void reloadData() = 0;
  /// Ends the play, or offers a continue when the statement allows one.
  virtual void gameOver() = 0;
  /// A continue starts a new round and banks no time for the lost statement.
  virtual void setSkipped(bool skipped) = 0;

 protected:
  ~DeathTimerHost() = default;
};
