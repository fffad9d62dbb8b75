# -*- coding: utf-8 -*-
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright: Quillon developers
# GNU General Public License v3.0+ (see LICENSE or https://www.gnu.org/licenses/gpl-3.0.txt)
#
# The modem parameters and the run options that modem_config and modem_fleet
# share, written once so that the two pages cannot drift apart.
from __future__ import absolute_import, division, print_function

__metaclass__ = type


class ModuleDocFragment(object):
    DOCUMENTATION = r"""
options:
  state:
    description:
      - C(merged) leaves alone what the task does not name. The device is read
        first (as the window's Compare reads it), the parameters given are laid
        over its values, the window's checks run on the result, and only the
        values that differ are written.
      - C(replaced) sets the whole page as the window's "&Set" would, every
        parameter left out taking the window's value for a missing key (the
        server keys written as C(0) and C(0.0.0.0), an empty user name).
    type: str
    choices: [merged, replaced]
    default: merged
  wait:
    description:
      - Keep trying to take the link for up to this many seconds, 1 to 86400,
        until the device answers; for a device still restarting after an
        earlier run. Without it a device that does not take the link at once is
        unreachable.
    type: int
  verify:
    description:
      - After the restart, wait up to this many seconds (1 to 86400) until the
        device takes a link again and read the values back; a mismatch fails.
      - C(0) (or leaving it out) reads nothing back.
    type: int
  modem_type:
    description: C(~MODEM), the modem type; C(2) is GPRS, the only type.
    type: int
    choices: [2]
  connect_modem:
    description: C(ConnectMODEM), whether the device connects its modem.
    type: bool
  apn:
    description: C(APN), the access point name (sent only for a GPRS modem).
    type: str
  redial_time_interval:
    description: C(RedialTimeInterval), minutes between redials, 1 to 60.
    type: int
  redial_count:
    description: C(RedialCount), redials, 1 to 10.
    type: int
  modem_user_name:
    description: C(ModemUserName).
    type: str
  modem_password:
    description: C(ModemPassword); never logged, never shown in a diff.
    type: str
  modem_dial_number:
    description: C(ModemDialNumber); must not be empty on the device.
    type: str
  auth_server:
    description: C(~AuthServer), whether the device checks in with an authentication server.
    type: bool
  modem_keep_live:
    description: C(ModemKeepLive), keep the modem connected (with I(auth_server)).
    type: bool
  auto_up_log_time:
    description: C(AutoUPLogTime), log upload period in seconds, 1 to 2147483647 (with I(auth_server)).
    type: int
  auth_server_check_mode:
    description: C(AuthServerCheckMode) (with I(auth_server)).
    type: str
    choices: [gprs, lan]
  auth_server_req:
    description: C(AuthServerREQ), request interval in seconds, 0 to 2147483647 (with I(auth_server)).
    type: int
  as_timeout:
    description: C(ASTimeOut), time-out in seconds, 0 to 2147483647 (with I(auth_server)).
    type: int
  auth_server_ip_type:
    description:
      - How the server is given, C(RadioButtonAuthServerIPType); by address or
        by DNS server and URL.
      - With I(state=merged), giving only I(auth_server_ip) or only I(auth_dns)
        chooses the matching kind.
    type: str
    choices: [dns, ip]
  auth_server_ip:
    description: C(AuthServerIP), the server's address (with I(auth_server_ip_type=ip)).
    type: str
  auth_dns:
    description: C(Auth_DNS), the DNS server's address (with I(auth_server_ip_type=dns)).
    type: str
  auth_url:
    description: C(Auth_URL), the server's URL.
    type: str
"""
