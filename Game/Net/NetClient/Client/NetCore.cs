using System.Collections.Generic;

namespace KorvaNet
{
    // What every endpoint of the library shares whatever its transport: the application's
    // report handlers, the attached proxies and stubs with their call ids, and the transport-
    // independent stages of sending (compression, then the encrypted envelope) and of receiving
    // (decryption, decompression). NetClient fills in the transport, the host table and the lock.
    public abstract class NetCore : IRmiRegistry, IRmiCore
    {
        const int CompressionThreshold = 50;    // payloads up to this size are sent as they are
        const int CompressionMinSaving = 10;
        const int FirstApplicationRmiId = 100;

        readonly List<RmiProxy> m_Proxies = new List<RmiProxy>();
        readonly List<RmiStub> m_Stubs = new List<RmiStub>();
        readonly List<RmiID> m_ProxyIds = new List<RmiID>();
        readonly List<RmiID> m_StubIds = new List<RmiID>();

        // Set these before connecting; they are called from the application's thread.
        public ErrorInfoHandler ErrorReported { get; set; }
        public ErrorInfoHandler WarningReported { get; set; }
        public ErrorInfoHandler InformationReported { get; set; }
        public ExceptionHandler ExceptionCaught { get; set; }
        public RmiUnhandledHandler RmiUnhandled { get; set; }
        public UserMessageHandler UserMessageReceived { get; set; }

        // No compression, no encryption and the simple framing; copied from the connection
        // parameters at connect.
        public bool SimpleMode { get; protected set; }

        // Attached stubs, in the order the receive path offers calls to them.
        protected IList<RmiStub> Stubs { get { return m_Stubs; } }
        protected IList<RmiProxy> Proxies { get { return m_Proxies; } }

        // ---- the endpoint's operations (NetClient overrides them) ----

        public abstract HostID[] ExpandHostIds(HostID[] remotes);
        public virtual HostID LocalHostId { get { return HostID.None; } }
        public abstract bool Send(SendFragments fragments, SendOptions options, HostID[] remotes);
        public virtual int MaxMessageLength { get { return NetConfig.MessageMaxLength; } }
        // The host's key when it is ready; notReady tells a known host whose key is not ready
        // (text then says why) from an unknown one.
        public virtual SessionKey GetSessionKey(HostID host, out string text, out bool notReady)
        {
            text = "";
            notReady = false;
            return null;
        }
        public virtual bool AdvanceReceiveSerial(HostID host) { return false; }
        public virtual bool GetReceiveSerial(HostID host, out ushort serial) { serial = 0; return false; }
        public virtual void ReturnSendSerial(HostID host) { }
        public virtual bool TakeSendSerial(HostID host, out ushort serial) { serial = 0; return false; }
        public virtual bool IsRegistrationLocked { get { return false; } }
        public abstract void ReportWarning(ErrorInfo info);
        public virtual void ReportError(ErrorInfo info) { }
        // Sends prepared when given, else raw, to the hosts.
        public virtual bool SendToHosts(SendFragments raw, SendFragments prepared, SendOptions options, HostID[] remotes)
        {
            return false;
        }
        // The endpoint's re-entrant lock.
        public abstract object GetLock();

        // ---- proxies and stubs ----

        public void AddProxy(RmiProxy proxy)
        {
            if (IsRegistrationLocked)
                throw new NetException("proxies cannot be attached now");
            if (proxy == null)
                throw new NetException("null proxy");
            for (int i = 0; i < proxy.CallIdList.Length; i++)
                RegisterId(m_ProxyIds, proxy.CallIdList[i]);
            proxy.Core = this;
            m_Proxies.Add(proxy);
        }

        public void AddStub(RmiStub stub)
        {
            if (stub == null)
                throw new NetException("null stub");
            for (int i = 0; i < stub.IdCount; i++)
                RegisterId(m_StubIds, stub.IdList[i]);
            stub.Core = this;
            m_Stubs.Add(stub);
        }

        static void RegisterId(List<RmiID> ids, RmiID id)
        {
            if ((ushort)id < FirstApplicationRmiId)
                throw new NetException("call id " + (ushort)id + " is reserved for the library");
            if (ids.Contains(id))
                throw new NetException("call id " + (ushort)id + " is already attached");
            ids.Add(id);
        }

        public void RemoveProxy(RmiProxy proxy)
        {
            if (IsRegistrationLocked)
                throw new NetException("proxies cannot be detached now");
            int index = m_Proxies.IndexOf(proxy);
            if (index < 0)
                return;
            foreach (RmiID id in proxy.CallIdList)
                m_ProxyIds.Remove(id);
            m_Proxies.RemoveAt(index);
            proxy.Core = null;
        }

        public void RemoveStub(RmiStub stub)
        {
            int index = m_Stubs.IndexOf(stub);
            if (index < 0)
                return;
            for (int i = 0; i < stub.IdCount; i++)
                m_StubIds.Remove(stub.IdList[i]);
            m_Stubs.RemoveAt(index);
            stub.Core = null;
        }

        public virtual void CheckReadToEnd(Message message, string callName)
        {
            if (message.ReadPosition != message.Length)
                ReportWarning(ErrorInfo.Create(ErrorType.InvalidMessage, LocalHostId,
                    "call " + callName + " left " + (message.Length - message.ReadPosition) + " bytes unread"));
        }

        public virtual void NotifyRmiNotImplemented(string callName)
        {
            ReportWarning(ErrorInfo.Create(ErrorType.InvalidMessage, LocalHostId, "call " + callName + " has no handler"));
        }

        // ---- sending ----

        // Raw application bytes as a user message: the type byte 2, then the payload.
        public bool SendUserMessage(HostID[] remotes, RmiContext context, ByteArray payload)
        {
            context.Validate();
            var header = new Message();
            header.WriteByte((byte)MessageType.UserMessage);
            var fragments = new SendFragments(header);
            fragments.AddSegment(payload.Storage, payload.Count);
            return Send(fragments, new SendOptions(context), remotes);
        }

        // First stage of a send: deflate the payload when asked and when it pays.
        public bool CompressAndSend(SendFragments payload, SendOptions options, HostID[] remotes)
        {
            if (options.CompressionMode == 0 || payload.TotalLength <= CompressionThreshold || SimpleMode)
                return EncryptAndSend(payload, null, options, remotes);

            var plain = new Message();
            payload.AppendTo(plain.Buffer);
            int plainLength = plain.Length;
            var compressed = new Message();
            compressed.SetLength(Zlib.Bound(plainLength));
            int compressedLength = compressed.Length;
            int result = Zlib.Compress(plain.Buffer.Storage, 0, plainLength, compressed.Buffer.Storage, ref compressedLength);
            if (result != Zlib.Ok)
            {
                ReportError(ErrorInfo.Create(ErrorType.InternalCheckFailed, remotes.Length > 0 ? remotes[0] : HostID.None,
                    "compression failed with zlib result " + result));
                return EncryptAndSend(payload, null, options, remotes);
            }
            if (compressedLength + CompressionMinSaving > plainLength)
                return EncryptAndSend(payload, null, options, remotes);
            compressed.SetLength(compressedLength);

            var wrapper = new Message();
            wrapper.WriteByte((byte)MessageType.Compressed);
            wrapper.WriteScalarInt32(compressedLength);
            wrapper.WriteScalarInt32(plainLength);
            var prepared = new SendFragments(wrapper);
            prepared.AddSegment(compressed);
            return EncryptAndSend(payload, prepared, options, remotes);
        }

        // Second stage: wraps the message (prepared when given, else raw) into an encrypted
        // envelope per destination host. A message to the client itself goes out plain. True
        // only when every host got its envelope.
        public bool EncryptAndSend(SendFragments raw, SendFragments prepared, SendOptions options, HostID[] remotes)
        {
            if (options.EncryptionMode == 0 || options.DeliveryKind == 2 || SimpleMode)
                return SendToHosts(raw, prepared, options, remotes);

            lock (GetLock())
            {
                HostID[] hosts = ExpandHostIds(remotes);
                SendFragments inner = prepared ?? raw;
                bool reliable = options.DeliveryKind == 1;
                bool result = hosts.Length > 0;
                foreach (HostID host in hosts)
                {
                    var destination = new[] { host };
                    if (host == LocalHostId)
                    {
                        result &= SendToHosts(raw, null, options, destination);
                        continue;
                    }

                    string keyText;
                    bool notReady;
                    SessionKey key = GetSessionKey(host, out keyText, out notReady);
                    if (key == null)
                    {
                        if (notReady)
                            ReportError(ErrorInfo.Create(ErrorType.EncryptFailed, host,
                                string.IsNullOrEmpty(keyText) ? "the host's session key is not ready" : keyText));
                        result = false;
                        continue;
                    }

                    ushort serial = 0;
                    if (reliable && !TakeSendSerial(host, out serial))
                    {
                        ReportError(ErrorInfo.Create(ErrorType.EncryptFailed, host, "no send serial number for the host"));
                        return false;
                    }
                    var plain = new Message();
                    if (reliable)
                        plain.WriteUInt16(serial);
                    inner.AppendTo(plain.Buffer);

                    var cipher = new Message();
                    bool encrypted =
                        options.EncryptionMode == 1 ? BlockCipher.EncryptMessage(key.BlockKey, plain, cipher, 0)
                        : options.EncryptionMode == 2 && StreamCipher.EncryptMessage(key.StreamKey, plain, cipher, 0);
                    if (!encrypted)
                    {
                        ReportError(ErrorInfo.Create(ErrorType.EncryptFailed, host,
                            "encryption mode " + options.EncryptionMode + " failed for the host"));
                        if (reliable)
                            ReturnSendSerial(host);
                        result = false;
                        continue;
                    }

                    var header = new Message();
                    header.WriteByte((byte)EnvelopeType(reliable, options.EncryptionMode));
                    var envelope = new SendFragments(header);
                    envelope.AddSegment(cipher);
                    result &= SendToHosts(raw, envelope, options, destination);
                }
                return result;
            }
        }

        static MessageType EnvelopeType(bool reliable, int encryptionMode)
        {
            if (encryptionMode == 1)
                return reliable ? MessageType.ReliableBlockEnvelope : MessageType.UnreliableBlockEnvelope;
            return reliable ? MessageType.ReliableStreamEnvelope : MessageType.UnreliableStreamEnvelope;
        }

        // ---- receiving ----

        // Opens a compressed message (read from after its type byte) into output. Lengths from
        // the wire are checked before anything is sized by them.
        public bool Decompress(ReceivedMessage received, Message output)
        {
            Message message = received.Message;
            int saved = message.ReadPosition;
            long compressedLength, plainLength;
            if (!message.ReadScalarInt64(out compressedLength) || !message.ReadScalarInt64(out plainLength)
                || compressedLength < 0 || plainLength < 0 || plainLength > MaxMessageLength
                || compressedLength > message.Length - message.ReadPosition)
            {
                message.SetReadPosition(saved);
                return false;
            }
            output.SetLength((int)plainLength);
            received.WasCompressed = true;
            int inflatedLength = (int)plainLength;
            int result = Zlib.Uncompress(message.Buffer.Storage, message.ReadPosition, (int)compressedLength,
                                         output.Buffer.Storage, ref inflatedLength);
            if (result != Zlib.Ok || inflatedLength != plainLength)
            {
                message.SetReadPosition(saved);
                return false;
            }
            message.SetReadPosition(message.ReadPosition + (int)compressedLength);
            output.SetReadPosition(0);
            return true;
        }

        // Opens an encrypted envelope (read from after its type byte) into output, checking a
        // reliable envelope's serial number against the one expected from the sender.
        public bool Decrypt(MessageType type, ReceivedMessage received, Message output)
        {
            Message message = received.Message;
            int saved = message.ReadPosition;
            HostID sender = received.Sender;
            string keyText;
            bool notReady;
            SessionKey key = GetSessionKey(sender, out keyText, out notReady);
            if (key == null)
                return false;

            bool block = type == MessageType.ReliableBlockEnvelope || type == MessageType.UnreliableBlockEnvelope;
            received.EncryptionMode = block ? 1 : 2;
            bool decrypted = block
                ? BlockCipher.DecryptMessage(key.BlockKey, message, output, saved)
                : StreamCipher.DecryptMessage(key.StreamKey, message, output, saved);
            if (!decrypted)
                return RejectEnvelope(message, saved, sender, "the envelope cannot be decrypted with the host's key");

            if (type == MessageType.ReliableBlockEnvelope || type == MessageType.ReliableStreamEnvelope)
            {
                ushort serial, expected;
                if (!output.ReadUInt16(out serial))
                    return RejectEnvelope(message, saved, sender, "the envelope has no serial number");
                if (!GetReceiveSerial(sender, out expected))
                {
                    message.SetReadPosition(saved);
                    return false;
                }
                if (serial != expected)
                    return RejectEnvelope(message, saved, sender,
                        "envelope serial number " + serial + " where " + expected + " was expected");
                AdvanceReceiveSerial(sender);
                output.Buffer.RemoveRange(0, 2);
            }
            output.SetReadPosition(0);
            return true;
        }

        bool RejectEnvelope(Message message, int saved, HostID sender, string reason)
        {
            ReportError(ErrorInfo.Create(ErrorType.DecryptFailed, sender, reason));
            message.SetReadPosition(saved);
            return false;
        }
    }
}
