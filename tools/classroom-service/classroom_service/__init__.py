"""A local stand-in for the teaching service, for tests and runs on one machine.

The message server speaks the framed protocol of the client's message-server connection;
the protocol families (families/, one module each) answer the requests on it from one room
(room.py: a lesson with a teacher, an assistant and students, its live configuration and live
state); the control server lets a test steer both (push broadcasts, kick, drop, stall, change
the room...). Later parts (the HTTP side) are further modules beside these.
"""
