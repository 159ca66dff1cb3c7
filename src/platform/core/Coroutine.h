#pragma once
// One place to pull in coroutine support: the browser build's library only has the experimental header.
#if __has_include(<coroutine>)
#include <coroutine>
namespace nv::co {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace nv::co
#else
#include <experimental/coroutine>
namespace nv::co {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace nv::co
#endif
