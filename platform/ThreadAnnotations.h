// Thread-safety annotations that clang checks with -Wthread-safety (and that
// other compilers ignore): a member written ZVTL_GUARDED_BY(mutex_) may be
// touched only with mutex_ held, a function marked ZVTL_REQUIRES(mutex_) only
// called with it held. The mutex must be an annotated type (Mutex); the
// checks then hold at compile time what a "guarded by" comment only states.
//
//   Mutex mutex_;
//   int count_ ZVTL_GUARDED_BY(mutex_) = 0;
//   void bump() { MutexLock hold(mutex_); ++count_; }
#ifndef ZVTL_PLATFORM_THREADANNOTATIONS_H
#define ZVTL_PLATFORM_THREADANNOTATIONS_H

#if defined(__clang__)
#define ZVTL_THREAD_ANNOTATION(x) __attribute__((x))
#else
#define ZVTL_THREAD_ANNOTATION(x)
#endif

#define ZVTL_CAPABILITY(name) ZVTL_THREAD_ANNOTATION(capability(name))
#define ZVTL_SCOPED_CAPABILITY ZVTL_THREAD_ANNOTATION(scoped_lockable)
#define ZVTL_GUARDED_BY(x) ZVTL_THREAD_ANNOTATION(guarded_by(x))
#define ZVTL_PT_GUARDED_BY(x) ZVTL_THREAD_ANNOTATION(pt_guarded_by(x))
#define ZVTL_REQUIRES(...) ZVTL_THREAD_ANNOTATION(requires_capability(__VA_ARGS__))
#define ZVTL_ACQUIRE(...) ZVTL_THREAD_ANNOTATION(acquire_capability(__VA_ARGS__))
#define ZVTL_RELEASE(...) ZVTL_THREAD_ANNOTATION(release_capability(__VA_ARGS__))
#define ZVTL_TRY_ACQUIRE(...) ZVTL_THREAD_ANNOTATION(try_acquire_capability(__VA_ARGS__))
#define ZVTL_EXCLUDES(...) ZVTL_THREAD_ANNOTATION(locks_excluded(__VA_ARGS__))
#define ZVTL_RETURN_CAPABILITY(x) ZVTL_THREAD_ANNOTATION(lock_returned(x))
#define ZVTL_NO_THREAD_SAFETY_ANALYSIS ZVTL_THREAD_ANNOTATION(no_thread_safety_analysis)

#endif
