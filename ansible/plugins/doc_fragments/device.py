# -*- coding: utf-8 -*-
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright: Quillon developers
# GNU General Public License v3.0+ (see LICENSE or https://www.gnu.org/licenses/gpl-3.0.txt)
#
# The parameters every quillon.fleet module takes to reach one device, written
# once so that the modules' pages cannot drift apart.
from __future__ import absolute_import, division, print_function

__metaclass__ = type


class ModuleDocFragment(object):
    DOCUMENTATION = r"""
options:
  device:
    description:
      - The device, as C(HOST[:PORT]) (port 4370 by default), C(comN[:BAUD])
        or a device path C(/dev/...[:BAUD]) (baud 57600 by default).
    type: str
    required: true
  device_number:
    description: The device number on a serial line, 0 to 65535.
    type: int
    default: 1
  cli:
    description:
      - Path of C(quillon-cli); found on C(PATH) when not given.
      - C(quillon-cli -V) must tell version 0.1.0 or newer; an older one, or
        none, fails the task for that host, naming the version found and the
        one needed.
    type: path
requirements:
  - quillon-cli 0.1.0 or newer on the host the task runs on
"""
