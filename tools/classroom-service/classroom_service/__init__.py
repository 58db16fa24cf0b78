"""A local stand-in for the teaching service, for tests and runs on one machine.

The message server speaks the framed protocol of the client's message-server connection;
the control server lets a test steer it (push broadcasts, kick, drop, stall...). Later
parts (the HTTP side) are further modules beside these.
"""
