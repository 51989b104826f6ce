#!/usr/bin/env python3
"""What the social JSON bridge sends for each case of JsonBridgePlazaTests, by Python's json.

One line per case: its name, a tab, the platform call's operation, a tab, the text sent
(json.dumps with separators=(",", ":"), or the plain text of the calls that send no object);
then a line "end".
"""
import json


def dumps(members):
    return json.dumps(members, separators=(",", ":"))


CASES = [
    ("init_full", "init", dumps({
        "appId": "123", "cookie": True, "logging": False, "status": False, "xfbml": True,
        "channelUrl": "https://c.example/channel.html", "authResponse": "ar",
        "frictionlessRequests": True})),
    ("init_defaults", "init", dumps({"appId": "123"})),
    ("login", "login", dumps({"scope": "email,user_friends"})),
    ("app_request_full", "appRequest", dumps({
        "message": "Play \u00e9 \"now\"\n", "callbackId": "1", "to": "7,8", "filters": "app_users",
        "data": "d", "title": "t", "maxRecipients": 5})),
    ("app_request_bare", "appRequest", dumps({"message": "m"})),
    ("feed_full", "feedRequest", dumps({
        "callbackId": "2", "to": "7", "link": "http://l.example/", "name": "n", "description": "d",
        "picture": "p", "actions": [{"name": "Play", "link": "http://a.example/"}], "ref": "r",
        "properties": {"one": "x", "two": {"text": "t", "href": "http://h.example/"}, "none": ""}})),
    ("feed_half_action", "feedRequest", dumps({"callbackId": "3", "name": "\u2603"})),
    ("event_full", "logAppEvent", dumps({
        "eventName": "level_done", "valueToSum": 2.5, "parameters": {"level": "3", "name": "a", "gone": None}})),
    ("event_bare", "logAppEvent", dumps({"eventName": "open"})),
    ("purchase", "logAppEvent", dumps({"purchaseAmount": 4.25, "currency": "USD", "parameters": {"item": "pins"}})),
    ("purchase_currency", "logAppEvent", dumps({"purchaseAmount": 1.0, "currency": "EUR"})),
    ("install", "publishInstall", dumps({"appId": "123", "callbackId": "4"})),
    ("logout", "logout", ""),
    ("limit_event_usage", "limitEventUsage", "true"),
    ("deep_link", "getDeepLink", ""),
]

for name, operation, text in CASES:
    print(name + "\t" + operation + "\t" + text)
# The last case's text may be empty: a closing line keeps its tab from being trimmed away.
print("end")
