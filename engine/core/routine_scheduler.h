#pragma once
// Runs the routines of one scene. Routines resume in the order they were started; a routine
// waiting on another resumes in the same frame, right after the other ends. Nothing here is
// thread-safe: routines live on the main thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {

class RoutineScheduler {
 public:
  RoutineScheduler() = default;
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Runs the routine to its first wait before returning. owner may be empty (a routine of
  // the engine itself); otherwise the routine ends when the owner is destroyed.
  RoutineHandle Start(Routine routine, ObjectId owner);
  // Safe from inside the routine itself (it ends at its next suspension) and for handles of
  // routines that already ended.
  void Stop(RoutineHandle handle);
  void StopAllFor(ObjectId owner);
  // One pass for many owners (deactivating a subtree).
  void StopAllFor(const std::function<bool(ObjectId)>& ownerMatches);
  void StopAll();

  bool IsRunning(std::uint64_t id) const;
  std::size_t runningCount() const;

  // The three resume points of a frame (see EngineLoop).
  void ResumeFixedStep();
  void ResumeFrame();
  void ResumeEndOfFrame();

  std::uint64_t passSerial() const { return passSerial_; }

 private:
  friend struct Routine::promise_type::ChildAwaiter;

  struct Record {
    std::uint64_t id = 0;
    ObjectId owner;
    bool hasOwner = false;
    Routine::Handle handle;
    bool running = false;
    bool stopRequested = false;
    bool finished = false;
    std::vector<std::uint64_t> waiters;  // routines waiting for this one to end
    std::uint64_t startedBy = 0;          // the routine that awaits this one as its own part
  };

  // Starts child for parentId; answers the child's id, or 0 if it ended at once.
  std::uint64_t StartChild(Routine child, std::uint64_t parentId);
  void AddWaiter(std::uint64_t target, std::uint64_t waiter);
  Record* Find(std::uint64_t id) const;
  // A record from the ended ones kept for reuse, or a new one.
  Record& NewRecord(Routine::Handle handle, ObjectId owner, bool hasOwner);
  void Step(Record& record);
  void Finish(Record& record);
  void DestroyFrame(Record& record);
  void StopTree(Record& record);
  bool OwnerGone(const Record& record) const;
  template <class Ready>
  void ResumePass(Ready ready);
  void Compact();

  // In start order, which is id order: ids only grow and Compact keeps the order.
  std::vector<std::unique_ptr<Record>> records_;
  // Ended records, cleared, with their waiter lists' storage kept.
  std::vector<std::unique_ptr<Record>> spare_;
  std::uint64_t nextId_ = 1;
  std::uint64_t passSerial_ = 1;
  int activeSteps_ = 0;
  int activePasses_ = 0;
  std::size_t finishedCount_ = 0;
};

}  // namespace engine
