#pragma once
// One instance of a program per user: a lock file in the user's runtime folder (the temporary
// folder when there is none). A lock left by an instance that died is recognised by its
// process and taken over; only a lock held by a live instance means "another instance runs".

#include <QLockFile>
#include <QString>

class SingleInstance {
 public:
  enum class Result { First, AnotherRuns, CannotLock };

  // `lockName` is the file name, e.g. "zorvolan.lock".
  explicit SingleInstance(const QString& lockName);
  ~SingleInstance();

  Result tryLock();
  void unlock();

  QString folder() const { return folder_; }
  // Why the lock could not be made, for Result::CannotLock.
  QString problem() const;

  static QString runtimeFolder();

 private:
  QString folder_;
  QLockFile lock_;
};
