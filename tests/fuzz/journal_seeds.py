#!/usr/bin/env python3
"""Writes the seeds of ChangeJournalFuzz into corpus/ChangeJournalFuzz/.

The change journal's records are bytes with a CRC-32, which no one writes by
hand: the seeds are made here instead, in the records' own format (see
src/core/netconfig/JournalCodec.h and JournalChangeCodec.h) and the target's
chunks ("tag, length (2 bytes), bytes"; tag 0 "journal1", 1 "journal2",
n + 1 "change<n>", 64 an operation).
"""

import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ADAPTER = "{4D36E972-E325-11CE-BFC1-08002BE10318}"


def u32(value):
    return struct.pack("<I", value)


def u64(value):
    return struct.pack("<Q", value)


def text(value):
    units = value.encode("utf-16-le")
    return u32(len(units) // 2) + units


def closed(record):
    return record + u32(zlib.crc32(record) & 0xFFFFFFFF)


def address(dotted):
    return struct.unpack("<I", bytes(int(number) for number in dotted.split(".")))[0]


def identity(destination, mask, next_hop, interface):
    return u32(address(destination)) + u32(address(mask)) + u32(address(next_hop)) + u32(interface)


def row(destination, mask, next_hop, interface):
    return (u32(address(destination)) + u32(address(mask)) + u32(0) + u32(address(next_hop)) + u32(interface)
            + u32(4) + u32(3) + u32(0) * 2 + u32(25) + u32(0xFFFFFFFF) * 4)


GAME_ROUTE = identity("198.18.1.0", "255.255.255.0", "10.8.0.2", 23)


def full_record(sequence, boot_time):
    record = b"DZNJ" + u32(2) + u64(sequence) + u64(boot_time)
    record += u32(2) + GAME_ROUTE + identity("198.18.2.0", "255.255.255.0", "10.8.0.2", 23)
    record += u32(1) + row("0.0.0.0", "0.0.0.0", "192.168.1.1", 11)
    record += u32(1) + text(ADAPTER) + text("192.168.1.1") + u32(0)
    record += u32(1) + text("Dezor") + b"\x01" + u32(0)
    record += u32(1) + GAME_ROUTE + u32(1)
    return closed(record)


def first_format_record(sequence):
    record = b"DZNJ" + u32(1) + u64(sequence)
    record += u32(1) + GAME_ROUTE + u32(0) + u32(1) + text(ADAPTER) + text("")
    return closed(record)


def change_record(sequence):
    record = b"DZNC" + u32(2) + u64(sequence) + u32(4)
    record += b"\x01" + identity("198.18.3.0", "255.255.255.0", "10.8.0.2", 23)
    record += b"\x03" + row("0.0.0.0", "0.0.0.0", "192.168.1.1", 11)
    record += b"\x05" + text("{ADAPTER}") + text("8.8.8.8")
    record += b"\x08" + text("Dezor")
    return closed(record)


def chunk(tag, data):
    return bytes([tag]) + struct.pack("<H", len(data)) + data


def operation(kind, data):
    return chunk(64, bytes([kind]) + data)


SEEDS = {
    "full-record-and-changes": chunk(0, full_record(4, 1699990000)) + chunk(5 + 1, change_record(5)),
    "first-format": chunk(1, first_format_record(7)),
    "both-records": chunk(0, full_record(9, 1699990000)) + chunk(1, first_format_record(3))
                    + chunk(10 + 1, change_record(10)),
    "operations": chunk(0, full_record(1, 0)) + operation(0, identity("198.18.9.0", "255.255.255.0", "10.8.0.2", 23))
                  + operation(4, b"{ADAPTER}\x001.1.1.1") + operation(6, b"Dezor") + operation(7, b"Dezor"),
    # A record claiming the last sequence numbers there are: no journal counts that far.
    "sequence-at-the-top": chunk(0, full_record(2**64 - 2, 0)),
    # An adapter's name servers longer than a text of the journal used to be.
    "long-name-servers": operation(4, b"{ADAPTER}\x00" + b"1.1.1.1," * 520),
}


def main():
    folder = os.path.join(HERE, "corpus", "ChangeJournalFuzz")
    os.makedirs(folder, exist_ok=True)
    for name, data in SEEDS.items():
        with open(os.path.join(folder, name), "wb") as out:
            out.write(data)


if __name__ == "__main__":
    main()
