"""The HTTP-DNS servers' control commands (see control.py for the line protocol):

  dns_status                              the servers: index, port, mode, addresses, report_ip
  dns_set      index (one, a list, or none for all), then any of:
                 mode                     "answer", "fail" (HTTP 503), "empty" (no addresses), "hang"
                 addresses                the addresses an answer names
                 report_ip                whether an answer names the asking client's address ("ip")
"""


class DnsControl:
    def __init__(self, side):
        self.side = side

    def cmd_dns_status(self, request):
        return {"servers": [s.as_dict() for s in self.side.servers]}

    def cmd_dns_set(self, request):
        return self.side.set({k: v for k, v in request.items() if k != "cmd"})
