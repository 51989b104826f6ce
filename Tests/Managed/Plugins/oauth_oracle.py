#!/usr/bin/env python3
"""Expected values for the OAuth 1.0 signer's tests, from Python's hmac and hashlib and Debian's
python3-oauthlib (RFC 5849). Every argument is hexadecimal UTF-16LE code units.

  oauth_oracle.py hmac BASE KEY            the Base64 HMAC-SHA1 of the base text under the key
  oauth_oracle.py sign METHOD URL CK CS TOKEN TS NONCE TIME [VERIFIER]
                                           oauthlib's HMAC-SHA1 signature of the request
  oauth_oracle.py verify METHOD URL HEADER CS TS
                                           "yes" when the Authorization header's signature is the
                                           one oauthlib computes for the request and secrets
  oauth_oracle.py quote TEXT...            per text: urllib.parse.quote(text, safe="~")
"""
import base64
import hashlib
import hmac
import sys
import urllib.parse

from oauthlib.oauth1 import Client
from oauthlib.oauth1.rfc5849 import signature, utils


def text(hex_text):
    return bytes.fromhex(hex_text).decode("utf-16-le", "surrogatepass")


def main():
    mode, values = sys.argv[1], [text(value) for value in sys.argv[2:]]
    if mode == "hmac":
        digest = hmac.new(values[1].encode("ascii"), values[0].encode("ascii"), hashlib.sha1).digest()
        print(base64.b64encode(digest).decode("ascii"))
    elif mode == "sign":
        method, url, key, secret, token, token_secret, nonce, timestamp = values[:8]
        client = Client(key, client_secret=secret, resource_owner_key=token or None,
                        resource_owner_secret=token_secret or None, nonce=nonce, timestamp=timestamp,
                        verifier=values[8] if len(values) > 8 else None)
        _, headers, _ = client.sign(url, http_method=method)
        parameters = dict(utils.parse_authorization_header(headers["Authorization"]))
        print(urllib.parse.unquote(parameters["oauth_signature"]))
    elif mode == "verify":
        method, url, header, secret, token_secret = values
        parameters = [(k, v) for k, v in utils.parse_authorization_header(header) if k != "realm"]
        given = urllib.parse.unquote(dict(parameters)["oauth_signature"])
        query = urllib.parse.urlsplit(url).query
        collected = signature.collect_parameters(uri_query=query, headers={"Authorization": header}, exclude_oauth_signature=True)
        base = signature.signature_base_string(method, signature.base_string_uri(url),
                                               signature.normalize_parameters(collected))
        expected = signature.sign_hmac_sha1(base, secret, token_secret)
        print("yes" if expected == given else "no: %s %s" % (expected, base))
    elif mode == "quote":
        for value in values:
            print(urllib.parse.quote(value, safe="~"))
    else:
        raise SystemExit("unknown mode " + mode)


if __name__ == "__main__":
    main()
