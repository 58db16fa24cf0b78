"""What the service saw and did, kept in order so that a test can look back or wait ahead."""

import asyncio
import time


def now_ms():
    """Milliseconds since the epoch, the clock of the client's report records too."""
    return time.time() * 1000.0


def matches(event, where):
    return all(event.get(key) == value for key, value in (where or {}).items())


class EventLog:
    def __init__(self):
        self._events = []
        self._changed = asyncio.Condition()
        self._notifying = False  # a wake-up of the waiters is scheduled

    @property
    def next_seq(self):
        return len(self._events)

    def add(self, name, /, **fields):
        event = {"seq": len(self._events), "t": now_ms(), "event": name}
        event.update(fields)
        self._events.append(event)
        # One wake-up serves every event added before it runs.
        if not self._notifying:
            self._notifying = True
            asyncio.get_running_loop().create_task(self._notify())
        return event

    async def _notify(self):
        self._notifying = False
        async with self._changed:
            self._changed.notify_all()

    def query(self, since=0, where=None):
        return [e for e in self._events[since:] if matches(e, where)]

    async def wait(self, where=None, count=1, since=0, timeout_ms=10000):
        """The first `count` matching events from `since` on, once there are that many;
        whatever matched so far when the time is up."""
        deadline = asyncio.get_running_loop().time() + timeout_ms / 1000.0
        async with self._changed:
            while True:
                found = self.query(since, where)
                if len(found) >= count:
                    return found[:count], True
                remaining = deadline - asyncio.get_running_loop().time()
                if remaining <= 0:
                    return found, False
                try:
                    await asyncio.wait_for(self._changed.wait(), remaining)
                except asyncio.TimeoutError:
                    pass
