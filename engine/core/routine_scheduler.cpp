/*
 * Turns each co_await in a routine into a recorded wait, then resumes the routine from a pass once
 * that wait is over. An await_transform writes the wait into the promise; ResumePass tests it and
 * hands the routine to Step; Step gives an ended routine to Finish, which wakes or stops the
 * routines waiting on it. Records stay sorted by id, and an ended one is marked but kept in place
 * until no step or pass is on the stack, when Compact recycles it. The frame count and the pass
 * serial stop a wait from being met by the same pass that led to it.
 */
#include "engine/core/routine_scheduler.h"

#include <algorithm>
#include <string>

#include "engine/core/debug.h"
#include "engine/core/time.h"

namespace engine {

// ---- awaiters --------------------------------------------------------------------------

namespace {
// Stamps the wait with the current frame. ResumeFrame skips it until frameCount has moved past the
// stamp, so a wait begun in frame 10 is tested from frame 11 on, even if its time is already up.
void MarkFrameWait(Routine::promise_type& promise, RoutineWait wait) {
  promise.wait = wait;
  promise.waitFrame = Time::MutableState().frameCount;
  promise.predicate = nullptr;
}
}  // namespace

Routine::promise_type::Suspend Routine::promise_type::await_transform(NextFrame) {
  MarkFrameWait(*this, RoutineWait::NextFrame);
  return {};
}

Routine::promise_type::Suspend Routine::promise_type::await_transform(WaitForSeconds wait) {
  MarkFrameWait(*this, RoutineWait::Seconds);
  // The deadline counts from the current game time, not from the previous deadline: a 0.5 s wait
  // begun at 10.0 ends at 10.5, and if the frame that resumes it is at 10.52, the next such wait
  // ends at 11.02. Zero or negative seconds still wait for the next frame.
  waitUntil = Time::MutableState().time + static_cast<double>(wait.seconds);
  return {};
}

Routine::promise_type::Suspend Routine::promise_type::await_transform(WaitForSecondsRealtime wait) {
  MarkFrameWait(*this, RoutineWait::Realtime);
  waitUntil = Time::realtimeSinceStartupAsDouble() + static_cast<double>(wait.seconds);
  return {};
}

Routine::promise_type::Suspend Routine::promise_type::await_transform(WaitForEndOfFrame) {
  wait = RoutineWait::EndOfFrame;
  // End-of-frame and fixed-step waits compare pass serials instead of frames, since several fixed
  // steps can fall into one frame. A wait recorded during pass 7 is ready from pass 8 on, so a
  // routine looping on it runs once per matching pass.
  waitPass = scheduler != nullptr ? scheduler->passSerial() : 0;
  return {};
}

Routine::promise_type::Suspend Routine::promise_type::await_transform(WaitForFixedUpdate) {
  wait = RoutineWait::FixedUpdate;
  waitPass = scheduler != nullptr ? scheduler->passSerial() : 0;
  return {};
}

Routine::promise_type::Suspend Routine::promise_type::await_transform(WaitUntil wait) {
  SetUntil(std::move(wait.predicate));
  return {};
}

Routine::promise_type::Suspend Routine::promise_type::await_transform(WaitWhile wait) {
  auto predicate = std::move(wait.predicate);
  SetUntil([predicate]() { return !predicate(); });
  return {};
}

void Routine::promise_type::SetUntil(std::function<bool()> until) {
  MarkFrameWait(*this, RoutineWait::Until);
  predicate = std::move(until);
}

bool Routine::promise_type::ChildAwaiter::await_ready() {
  // An empty Routine has nothing to run, so the awaiting routine carries on without suspending;
  // the same goes for a handle whose routine has ended.
  if (child != nullptr) return !static_cast<bool>(*child);
  return !handle.IsRunning();
}

// Returning false resumes the awaiting routine at once. That happens without a scheduler, when the
// child ended in its first step, and for a handle that belongs to another scheduler, whose waiters
// could not be tracked here.
bool Routine::promise_type::ChildAwaiter::await_suspend(std::coroutine_handle<>) {
  RoutineScheduler* scheduler = self->scheduler;
  if (scheduler == nullptr) return false;
  std::uint64_t target = 0;
  if (child != nullptr) {
    target = scheduler->StartChild(std::move(*child), self->recordId);
  } else if (handle.scheduler() == scheduler && handle.IsRunning()) {
    target = handle.id();
    scheduler->AddWaiter(target, self->recordId);
  }
  if (target == 0) return false;  // ended at once: carry on without suspending
  // Finish wakes a waiter only if both of these fields match the routine that ended, so they are
  // set together and only once there is a target to wait for.
  self->wait = RoutineWait::Routine;
  self->waitingFor = target;
  return true;
}

bool RoutineHandle::IsRunning() const { return scheduler_ != nullptr && scheduler_->IsRunning(id_); }

// ---- scheduler ---------------------------------------------------------------------------

RoutineScheduler::~RoutineScheduler() { StopAll(); }

// Appends a record with the next id, which keeps records_ in ascending order for the binary search
// in Find. Records are held by pointer, so a Record& held by a step further up the stack survives
// growth of the vector. The promise gets its scheduler and id here, before the first step, because
// the awaiters read them.
RoutineScheduler::Record& RoutineScheduler::NewRecord(Routine::Handle handle, ObjectId owner, bool hasOwner) {
  if (spare_.empty()) {
    records_.push_back(std::make_unique<Record>());
  } else {
    records_.push_back(std::move(spare_.back()));
    spare_.pop_back();
  }
  Record& record = *records_.back();
  record.id = nextId_++;
  record.owner = owner;
  record.hasOwner = hasOwner;
  record.handle = handle;
  handle.promise().scheduler = this;
  handle.promise().recordId = record.id;
  return record;
}

RoutineHandle RoutineScheduler::Start(Routine routine, ObjectId owner) {
  Routine::Handle handle = routine.Release();
  if (!handle) return {};
  Record& record = NewRecord(handle, owner, static_cast<bool>(owner));
  // Taken before the first step, which may already end the routine; the caller then gets a handle
  // whose IsRunning is false.
  const RoutineHandle result(this, record.id);
  Step(record);
  return result;
}

std::uint64_t RoutineScheduler::StartChild(Routine child, std::uint64_t parentId) {
  Record* parent = Find(parentId);
  // The child takes its parent's owner, so it ends with that owner and StopAllFor reaches it
  // directly.
  const ObjectId owner = parent != nullptr ? parent->owner : ObjectId{};
  Routine::Handle handle = child.Release();
  if (!handle) return 0;
  Record& record = NewRecord(handle, owner, parent != nullptr && parent->hasOwner);
  // Set before the first step, so that stopping the parent from inside that step also finds this
  // child.
  record.startedBy = parentId;
  const std::uint64_t id = record.id;
  // The parent becomes a waiter only if the child suspends: a child that ends inside this
  // first step lets the parent carry on by not suspending at all.
  Step(record);
  // The record can still be read after the step, even if the child has ended: the parent's own
  // step keeps activeSteps_ above zero, so Compact cannot have recycled it.
  if (record.finished) return 0;
  record.waiters.push_back(parentId);
  return id;
}

void RoutineScheduler::AddWaiter(std::uint64_t target, std::uint64_t waiter) {
  if (Record* record = Find(target)) record->waiters.push_back(waiter);
}

// Binary search by id. An ended record is still found until Compact removes it, so callers check
// finished as well as null.
RoutineScheduler::Record* RoutineScheduler::Find(std::uint64_t id) const {
  auto it = std::lower_bound(records_.begin(), records_.end(), id,
                             [](const std::unique_ptr<Record>& record, std::uint64_t wanted) { return record->id < wanted; });
  return it != records_.end() && (*it)->id == id ? it->get() : nullptr;
}

bool RoutineScheduler::IsRunning(std::uint64_t id) const {
  const Record* record = Find(id);
  return record != nullptr && !record->finished;
}

// Counts suspended routines as well as the one being stepped: with 5 records of which 2 have ended
// but are not yet compacted, the result is 3.
std::size_t RoutineScheduler::runningCount() const { return records_.size() - finishedCount_; }

bool RoutineScheduler::OwnerGone(const Record& record) const {
  return record.hasOwner && ObjectRegistry::Find(record.owner) == nullptr;
}

// Runs the routine up to its next suspension or its end. A routine that was stopped or lost its
// owner is destroyed instead, without waking its waiters.
void RoutineScheduler::Step(Record& record) {
  if (record.finished) return;
  if (record.stopRequested || OwnerGone(record)) {
    DestroyFrame(record);
    return;
  }
  record.running = true;
  // A count rather than a flag, because steps nest: a parent that starts a child is at 1 and the
  // child's first step makes it 2.
  ++activeSteps_;
  record.handle.resume();
  --activeSteps_;
  record.running = false;
  // A stop requested during the step could only be noted, as a frame cannot be destroyed while it
  // executes; it takes effect here.
  if (record.handle.done() || record.stopRequested) {
    Finish(record);
  }
}

// Ends a routine that is not executing: logs its error, destroys its frame, then deals with its
// waiters. The error and the done state live in the frame, so both are read before DestroyFrame.
void RoutineScheduler::Finish(Record& record) {
  if (record.finished) return;
  auto& promise = record.handle.promise();
  const bool failed = static_cast<bool>(promise.error);
  if (failed) {
    try {
      std::rethrow_exception(promise.error);
    } catch (const std::exception& error) {
      Debug::LogError(std::string("Routine stopped by an exception: ") + error.what());
    } catch (...) {
      Debug::LogError("Routine stopped by a non-standard exception");
    }
  }
  const bool completed = record.handle.done() && !record.stopRequested && !failed;
  // Counted as a step, so that no Compact (which recycles ended records) runs until the
  // waiters have been read in place, whatever the frame's destruction or the waiters run.
  ++activeSteps_;
  DestroyFrame(record);
  // A routine that failed takes the routines waiting on it down too, as one chain; one that
  // was stopped leaves them waiting, as the original engine does.
  for (std::size_t i = 0; i < record.waiters.size(); ++i) {
    const std::uint64_t waiterId = record.waiters[i];
    Record* waiter = Find(waiterId);
    // A waiter may have ended or moved on to another wait since it was added. Ids are not reused,
    // so a stale one finds nothing or fails the check below.
    if (waiter == nullptr || waiter->finished) continue;
    auto& waiting = waiter->handle.promise();
    if (waiting.wait != RoutineWait::Routine || waiting.waitingFor != record.id) continue;
    if (completed) {
      waiting.wait = RoutineWait::None;
      Step(*waiter);
    } else if (failed) {
      waiter->stopRequested = true;
      if (!waiter->running) Finish(*waiter);
    }
  }
  record.waiters.clear();
  --activeSteps_;
}

// Marks the record as ended and frees the frame, but leaves the record in records_ because callers
// may be iterating over it.
void RoutineScheduler::DestroyFrame(Record& record) {
  if (record.finished) return;
  record.finished = true;
  ++finishedCount_;
  if (record.running) return;  // destroyed after it returns from its current step
  // Destroying the frame runs the destructors of the routine's locals, which may stop or
  // start routines; the record is already marked, so that re-entry is harmless.
  Routine::Handle handle = std::exchange(record.handle, {});
  if (handle) handle.destroy();
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  if (handle.scheduler() != this) return;
  Record* record = Find(handle.id());
  if (record == nullptr || record->finished) return;
  StopTree(*record);
}

// A routine awaited with co_await is part of the routine that awaits it, so stopping the outer
// one stops the inner ones too (a routine merely waited for through its handle goes on).
void RoutineScheduler::StopTree(Record& record) {
  if (record.finished) return;
  record.stopRequested = true;
  if (!record.running) DestroyFrame(record);
  // Indexed and with the size read anew each time, because destroying a frame can start routines
  // and grow records_. The recursion follows startedBy down through nested children.
  for (std::size_t i = 0; i < records_.size(); ++i) {
    Record& other = *records_[i];
    if (other.startedBy == record.id && !other.finished) StopTree(other);
  }
}

// Needs no walk through the children as StopTree does, since awaited children carry the same owner
// and match by themselves. Routines without an owner are left running.
void RoutineScheduler::StopAllFor(ObjectId owner) {
  for (std::size_t i = 0; i < records_.size(); ++i) {
    Record& record = *records_[i];
    if (record.finished || !record.hasOwner || !(record.owner == owner)) continue;
    record.stopRequested = true;
    if (!record.running) DestroyFrame(record);
  }
}

void RoutineScheduler::StopAllFor(const std::function<bool(ObjectId)>& ownerMatches) {
  for (std::size_t i = 0; i < records_.size(); ++i) {
    Record& record = *records_[i];
    if (record.finished || !record.hasOwner || !ownerMatches(record.owner)) continue;
    record.stopRequested = true;
    if (!record.running) DestroyFrame(record);
  }
}

void RoutineScheduler::StopAll() {
  for (std::size_t i = 0; i < records_.size(); ++i) {
    Record& record = *records_[i];
    if (record.finished) continue;
    record.stopRequested = true;
    if (!record.running) DestroyFrame(record);
  }
  // When called from inside a routine or a pass, the records are still in use further up the
  // stack; the outermost pass compacts them later.
  if (activeSteps_ == 0 && activePasses_ == 0) Compact();
}

// One sweep over the routines in id order, so the earliest started goes first. ready decides from
// the promise and this pass's serial whether a routine's wait is over.
template <class Ready>
void RoutineScheduler::ResumePass(Ready ready) {
  ++passSerial_;
  ++activePasses_;
  const std::uint64_t pass = passSerial_;
  // Routines started during the pass are appended; they have already run their first step
  // and their waits were recorded in this frame, so the ready checks skip them.
  for (std::size_t i = 0; i < records_.size(); ++i) {
    Record& record = *records_[i];
    if (record.finished || record.running) continue;
    if (OwnerGone(record)) {
      DestroyFrame(record);
      continue;
    }
    auto& promise = record.handle.promise();
    bool go = false;
    try {
      // The readiness test may call the game's predicate. An exception from it is stored as the
      // routine's own error, so it ends that routine and the pass goes on.
      go = ready(promise, pass);
    } catch (...) {
      promise.error = std::current_exception();
      Finish(record);
      continue;
    }
    if (!go) continue;
    // Cleared before the step, so that the routine's next co_await records its wait on a clean
    // promise and what the old predicate captured is released.
    promise.wait = RoutineWait::None;
    promise.predicate = nullptr;
    Step(record);
  }
  --activePasses_;
  if (activeSteps_ == 0 && activePasses_ == 0) Compact();
}

void RoutineScheduler::ResumeFixedStep() {
  ResumePass([](Routine::promise_type& p, std::uint64_t pass) {
    return p.wait == RoutineWait::FixedUpdate && p.waitPass < pass;
  });
}

void RoutineScheduler::ResumeFrame() {
  const TimeState& time = Time::MutableState();
  ResumePass([&time](Routine::promise_type& p, std::uint64_t) {
    // Tested before the switch, so a predicate is not even called in the frame in which its wait
    // began.
    if (p.waitFrame >= time.frameCount) return false;
    switch (p.wait) {
      case RoutineWait::NextFrame: return true;
      case RoutineWait::Seconds: return time.time >= p.waitUntil;
      case RoutineWait::Realtime: return time.realtimeSinceStartup >= p.waitUntil;
      // An empty predicate counts as met.
      case RoutineWait::Until: return !p.predicate || p.predicate();
      // Fixed-step and end-of-frame waits belong to the other passes, and a routine waiting for
      // another is woken by Finish.
      default: return false;
    }
  });
}

void RoutineScheduler::ResumeEndOfFrame() {
  ResumePass([](Routine::promise_type& p, std::uint64_t pass) {
    return p.wait == RoutineWait::EndOfFrame && p.waitPass < pass;
  });
}

// Call only with no step or pass active, since it moves and resets records they refer to.
// Survivors slide down in order, which keeps the ids sorted: 4, 5, 6, 7 with 5 ended becomes 4, 6,
// 7.
void RoutineScheduler::Compact() {
  if (finishedCount_ == 0) return;
  // Frames of routines that were stopped while running are destroyed here, once they have
  // returned from their step.
  for (auto& record : records_) {
    if (record->finished && record->handle && !record->running) {
      record->handle.destroy();
      record->handle = {};
    }
  }
  std::size_t kept = 0;
  for (std::size_t i = 0; i < records_.size(); ++i) {
    std::unique_ptr<Record>& record = records_[i];
    if (record->finished && !record->running && !record->handle) {
      --finishedCount_;
      // The waiter list is taken out and put back emptied, so its storage outlives the reset and
      // serves the record's next routine.
      std::vector<std::uint64_t> waiters = std::move(record->waiters);
      waiters.clear();
      *record = Record{};
      record->waiters = std::move(waiters);
      spare_.push_back(std::move(record));
      continue;
    }
    if (kept != i) records_[kept] = std::move(record);
    ++kept;
  }
  records_.resize(kept);
}

}  // namespace engine
