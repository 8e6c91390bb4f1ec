#include "solve/LiveSearchRunner.h"

#include <utility>

#ifdef __linux__
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace kiemurala {

namespace {

// The window's ticks come first: the search takes what time is left over.
void yieldToTheWindow() {
#ifdef __linux__
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 10);
#endif
}

}  // namespace

LiveSearchRunner::LiveSearchRunner(SearchFunction search)
    : runner_(
          [search = search ? std::move(search) : SearchFunction(searchLive)](Job& job, std::stop_token stop) {
              yieldToTheWindow();
              job.budget.stop = std::move(stop);
              return Answer{0, search(job.snapshot, job.budget)};
          },
          // No thread to be had: the answer is undecided rather than never coming.
          Answer{}) {}

}  // namespace kiemurala
