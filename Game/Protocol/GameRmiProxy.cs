// Written by tools/ProtocolCodegen/gen.py from its tables; change the tables and run it again.
using System;
using System.Collections.Generic;
using KorvaNet;

namespace VMNetworkFrameworkCS
{
    // Sender of the game's 56 requests: each writes its number and arguments into one message
    // and hands it to the library for the given hosts.
    public class GameRmiProxy : RmiProxy
    {
        public GameRmiProxy()
        {
            ReportSendSummaries = true;
        }

        public override RmiID[] CallIdList { get { return ProtocolMarshaler.RequestIds; } }

        public bool Send3001(HostID remote, RmiContext context, string loginId, int loginNumber)
        {
            return Send3001(new HostID[] { remote }, context, loginId, loginNumber);
        }

        public bool Send3001(HostID[] remotes, RmiContext context, string loginId, int loginNumber)
        {
            var msg = new Message();
            msg.WriteRmiID((RmiID)3001);
            Marshaler.WriteString(msg, loginId);
            Marshaler.WriteInt32(msg, loginNumber);
            return SendCall(remotes, context, msg, "Request3001", (RmiID)3001);
        }

        public bool Send3002(HostID remote, RmiContext context)
        {
            return Send3002(new HostID[] { remote }, context);
        }

        public bool Send3002(HostID[] remotes, RmiContext context)
        {
            var msg = new Message();
            msg.WriteRmiID((RmiID)3002);
            return SendCall(remotes, context, msg, "Request3002", (RmiID)3002);
        }

        public bool Send3003(HostID remote, RmiContext context, byte matchKind, int stage, bool repeat, bool videoBonus)
        {
            return Send3003(new HostID[] { remote }, context, matchKind, stage, repeat, videoBonus);
        }

        public bool Send3003(HostID[] remotes, RmiContext context, byte matchKind, int stage, bool repeat, bool videoBonus)
        {
            var msg = new Message();
            msg.WriteRmiID((RmiID)3003);
            Marshaler.WriteByte(msg, matchKind);
            Marshaler.WriteInt32(msg, stage);
            Marshaler.WriteBool(msg, repeat);
            Marshaler.WriteBool(msg, videoBonus);
            return SendCall(remotes, context, msg, "Request3003", (RmiID)3003);
        }

        public bool Send3004(HostID remote, RmiContext context, int userId)
        {
            return Send3004(new HostID[] { remote }, context, userId);
        }

        public bool Send3004(HostID[] remotes, RmiContext context, int userId)
        {
            var msg = new Message();
            msg.WriteRmiID((RmiID)3004);
            Marshaler.WriteInt32(msg, userId);
            return SendCall(remotes, context, msg, "Request3004", (RmiID)3004);
        }

        public bool Send3005(HostID remote, RmiContext context, int userId)
        {
            return Send3005(new HostID[] { remote }, context, userId);
        }

        public bool Send3005(HostID[] remotes, RmiContext context, int userId)
        {
            var msg = new Message();
            msg.WriteRmiID((RmiID)3005);
            Marshaler.WriteInt32(msg, userId);
            return SendCall(remotes, context, msg, "Request3005", (RmiID)3005);
        }

        public bool Send3006(HostID remote, RmiContext context, int userId)
        {
            return Send3006(new HostID[] { remote }, context, userId);
        }

        public bool Send3006(HostID[] remotes, RmiContext context, int userId)
        {
            var msg = new Message();
            msg.WriteRmiID((RmiID)3006);
            Marshaler.WriteInt32(msg, userId);
            return SendCall(remotes, context, msg, "Request3006", (RmiID)3006);
        }

        public bool Send3007(HostID remote, RmiContext context, int userId, bool videoBonus)
        {
            return Send3007(new HostID[] { remote }, context, userId, videoBonus);
        }

        public bool Send3007(HostID[] remotes, RmiContext context, int userId, bool videoBonus)
        {
            var msg = new Message();
            msg.WriteRmiID((RmiID)3007);
            Marshaler.WriteInt32(msg, userId);
            Marshaler.WriteBool(msg, videoBonus);
            return SendCall(remotes, context, msg, "Request3007", (RmiID)3007);
        }

        public bool Send3008(HostID remote, RmiContext context, int userId, int item, bool flag)
        {
            return Send3008(new HostID[] { remote }, context, userId, item, flag);
        }

        public bool Send3008(HostID[] remotes, RmiContext context, int userId, int item, bool flag)
        {
            var msg = new Message();
            msg.WriteRmiID((RmiID)3008);
            Marshaler.WriteInt32(msg, userId);
            Marshaler.WriteInt32(msg, item);
            Marshaler.WriteBool(msg, flag);
            return SendCall(remotes, context, msg, "Request3008", (RmiID)3008);
        }

        public bool Send3009(HostID remote, RmiContext context, int userId, short tick, CBowlingVector sample)
        {
            return Send3009(new HostID[] { remote }, context, userId, tick, sample);
        }

        public bool Send3009(HostID[] remotes, RmiContext context, int userId, short tick, CBowlingVector sample)
        {
            var msg = new Message();
            msg.WriteRmiID((RmiID)3009);
            Marshaler.WriteInt32(msg, userId);
            Marshaler.WriteInt16(msg, tick);
            ProtocolMarshaler.Write(msg, sample);
            return SendCall(remotes, context, msg, "Request3009", (RmiID)3009);
        }

        public bool Send3010(HostID remote, RmiContext context, int userId, short tick, List<CBowlingVector> samples)
        {
            return Send3010(new HostID[] { remote }, context, userId, tick, samples);
        }

        public bool Send3010(HostID[] remotes, RmiContext context, int userId, short tick, List<CBowlingVector> samples)
        {
            var msg = new Message();
            msg.WriteRmiID((RmiID)3010);
            Marshaler.WriteInt32(msg, userId);
            Marshaler.WriteInt16(msg, tick);
            ProtocolMarshaler.WriteList(msg, samples, new ItemWriter<CBowlingVector>(ProtocolMarshaler.Write));
            return SendCall(remotes, context, msg, "Request3010", (RmiID)3010);
        }

        public bool Send3011(HostID remote, RmiContext context, int userId, byte value1, byte value2, byte value3, List<bool> pins, bool flag)
        {
            return Send3011(new HostID[] { remote }, context, userId, value1, value2, value3, pins, flag);
        }

        public bool Send3011(HostID[] remotes, RmiContext context, int userId, byte value1, byte value2, byte value3, List<bool> pins, bool flag)
        {
            var msg = new Message();
            msg.WriteRmiID((RmiID)3011);
            Marshaler.WriteInt32(msg, userId);
            Marshaler.WriteByte(msg, value1);
            Marshaler.WriteByte(msg, value2);
            Marshaler.WriteByte(msg, value3);
            ProtocolMarshaler.WriteList(msg, pins, new ItemWriter<bool>(Marshaler.WriteBool));
            Marshaler.WriteBool(msg, flag);
            return SendCall(remotes, context, msg, "Request3011", (RmiID)3011);
        }

        public bool Send3012(HostID remote, RmiContext context, int userId, string text)
        {
            return Send3012(new HostID[] { remote }, context, userId, text);
        }

        public bool Send3012(HostID[] remotes, RmiContext context, int userId, string text)
        {
            var msg = new Message();
            msg.WriteRmiID((RmiID)3012);
            Marshaler.WriteInt32(msg, userId);
            Marshaler.WriteString(msg, text);
            return SendCall(remotes, context, msg, "Request3012", (RmiID)3012);
        }

        public bool Send3013(HostID remote, RmiContext context)
        {
            return Send3013(new HostID[] { remote }, context);
        }

        public bool Send3013(HostID[] remotes, RmiContext context)
        {
            var msg = new Message();
            msg.WriteRmiID((RmiID)3013);
            return SendCall(remotes, context, msg, "Request3013", (RmiID)3013);
        }

        public bool Send3014(HostID remote, RmiContext context)
        {
            return Send3014(new HostID[] { remote }, context);
        }

        public bool Send3014(HostID[] remotes, RmiContext context)
        {
            var msg = new Message();
            msg.WriteRmiID((RmiID)3014);
            return SendCall(remotes, context, msg, "Request3014", (RmiID)3014);
        }

        public bool Send3015(HostID remote, RmiContext context, string text)
        {
            return Send3015(new HostID[] { remote }, context, text);
        }

        public bool Send3015(HostID[] remotes, RmiContext context, string text)
        {
            var msg = new Message();
            msg.WriteRmiID((RmiID)3015);
            Marshaler.WriteString(msg, text);
            return SendCall(remotes, context, msg, "Request3015", (RmiID)3015);
        }

        public bool Send3016(HostID remote, RmiContext context, List<byte> values)
        {
            return Send3016(new HostID[] { remote }, context, values);
        }

        public bool Send3016(HostID[] remotes, RmiContext context, List<byte> values)
        {
            var msg = new Message();
            msg.WriteRmiID((RmiID)3016);
            ProtocolMarshaler.WriteList(msg, values, new ItemWriter<byte>(Marshaler.WriteByte));
            return SendCall(remotes, context, msg, "Request3016", (RmiID)3016);
        }

        public bool Send3017(HostID remote, RmiContext context, byte ticketOption)
        {
            return Send3017(new HostID[] { remote }, context, ticketOption);
        }

        public bool Send3017(HostID[] remotes, RmiContext context, byte ticketOption)
        {
            var msg = new Message();
            msg.WriteRmiID((RmiID)3017);
            Marshaler.WriteByte(msg, ticketOption);
            return SendCall(remotes, context, msg, "Request3017", (RmiID)3017);
        }

        public bool Send3018(HostID remote, RmiContext context, byte option)
        {
            return Send3018(new HostID[] { remote }, context, option);
        }

        public bool Send3018(HostID[] remotes, RmiContext context, byte option)
        {
            var msg = new Message();
            msg.WriteRmiID((RmiID)3018);
            Marshaler.WriteByte(msg, option);
            return SendCall(remotes, context, msg, "Request3018", (RmiID)3018);
        }

        public bool Send3019(HostID remote, RmiContext context, List<string> texts)
        {
            return Send3019(new HostID[] { remote }, context, texts);
        }

        public bool Send3019(HostID[] remotes, RmiContext context, List<string> texts)
        {
            var msg = new Message();
            msg.WriteRmiID((RmiID)3019);
            ProtocolMarshaler.WriteList(msg, texts, new ItemWriter<string>(Marshaler.WriteString));
            return SendCall(remotes, context, msg, "Request3019", (RmiID)3019);
        }

        public bool Send3020(HostID remote, RmiContext context)
        {
            return Send3020(new HostID[] { remote }, context);
        }

        public bool Send3020(HostID[] remotes, RmiContext context)
        {
            var msg = new Message();
            msg.WriteRmiID((RmiID)3020);
            return SendCall(remotes, context, msg, "Request3020", (RmiID)3020);
        }

        public bool Send3021(HostID remote, RmiContext context, string text1, string text2)
        {
            return Send3021(new HostID[] { remote }, context, text1, text2);
        }

        public bool Send3021(HostID[] remotes, RmiContext context, string text1, string text2)
        {
            var msg = new Message();
            msg.WriteRmiID((RmiID)3021);
            Marshaler.WriteString(msg, text1);
            Marshaler.WriteString(msg, text2);
            return SendCall(remotes, context, msg, "Request3021", (RmiID)3021);
        }

        public bool Send3022(HostID remote, RmiContext context)
        {
            return Send3022(new HostID[] { remote }, context);
        }

        public bool Send3022(HostID[] remotes, RmiContext context)
        {
            var msg = new Message();
            msg.WriteRmiID((RmiID)3022);
            return SendCall(remotes, context, msg, "Request3022", (RmiID)3022);
        }

        public bool Send3023(HostID remote, RmiContext context)
        {
            return Send3023(new HostID[] { remote }, context);
        }

        public bool Send3023(HostID[] remotes, RmiContext context)
        {
            var msg = new Message();
            msg.WriteRmiID((RmiID)3023);
            return SendCall(remotes, context, msg, "Request3023", (RmiID)3023);
        }

        public bool Send3024(HostID remote, RmiContext context, byte kind)
        {
            return Send3024(new HostID[] { remote }, context, kind);
        }

        public bool Send3024(HostID[] remotes, RmiContext context, byte kind)
        {
            var msg = new Message();
            msg.WriteRmiID((RmiID)3024);
            Marshaler.WriteByte(msg, kind);
            return SendCall(remotes, context, msg, "Request3024", (RmiID)3024);
        }

        public bool Send3025(HostID remote, RmiContext context, List<string> socialIds)
        {
            return Send3025(new HostID[] { remote }, context, socialIds);
        }

        public bool Send3025(HostID[] remotes, RmiContext context, List<string> socialIds)
        {
            var msg = new Message();
            msg.WriteRmiID((RmiID)3025);
            ProtocolMarshaler.WriteList(msg, socialIds, new ItemWriter<string>(Marshaler.WriteString));
            return SendCall(remotes, context, msg, "Request3025", (RmiID)3025);
        }

        public bool Send3026(HostID remote, RmiContext context, int otherUserId)
        {
            return Send3026(new HostID[] { remote }, context, otherUserId);
        }

        public bool Send3026(HostID[] remotes, RmiContext context, int otherUserId)
        {
            var msg = new Message();
            msg.WriteRmiID((RmiID)3026);
            Marshaler.WriteInt32(msg, otherUserId);
            return SendCall(remotes, context, msg, "Request3026", (RmiID)3026);
        }

        public bool Send3027(HostID remote, RmiContext context, string friendKey, int friendNumber)
        {
            return Send3027(new HostID[] { remote }, context, friendKey, friendNumber);
        }

        public bool Send3027(HostID[] remotes, RmiContext context, string friendKey, int friendNumber)
        {
            var msg = new Message();
            msg.WriteRmiID((RmiID)3027);
            Marshaler.WriteString(msg, friendKey);
            Marshaler.WriteInt32(msg, friendNumber);
            return SendCall(remotes, context, msg, "Request3027", (RmiID)3027);
        }

        public bool Send3028(HostID remote, RmiContext context, string friendKey, int friendNumber)
        {
            return Send3028(new HostID[] { remote }, context, friendKey, friendNumber);
        }

        public bool Send3028(HostID[] remotes, RmiContext context, string friendKey, int friendNumber)
        {
            var msg = new Message();
            msg.WriteRmiID((RmiID)3028);
            Marshaler.WriteString(msg, friendKey);
            Marshaler.WriteInt32(msg, friendNumber);
            return SendCall(remotes, context, msg, "Request3028", (RmiID)3028);
        }

        public bool Send3029(HostID remote, RmiContext context, string friendKey)
        {
            return Send3029(new HostID[] { remote }, context, friendKey);
        }

        public bool Send3029(HostID[] remotes, RmiContext context, string friendKey)
        {
            var msg = new Message();
            msg.WriteRmiID((RmiID)3029);
            Marshaler.WriteString(msg, friendKey);
            return SendCall(remotes, context, msg, "Request3029", (RmiID)3029);
        }

        public bool Send3030(HostID remote, RmiContext context, string friendKey)
        {
            return Send3030(new HostID[] { remote }, context, friendKey);
        }

        public bool Send3030(HostID[] remotes, RmiContext context, string friendKey)
        {
            var msg = new Message();
            msg.WriteRmiID((RmiID)3030);
            Marshaler.WriteString(msg, friendKey);
            return SendCall(remotes, context, msg, "Request3030", (RmiID)3030);
        }

        public bool Send3031(HostID remote, RmiContext context, string friendKey, int value1, int value2, bool isFriend)
        {
            return Send3031(new HostID[] { remote }, context, friendKey, value1, value2, isFriend);
        }

        public bool Send3031(HostID[] remotes, RmiContext context, string friendKey, int value1, int value2, bool isFriend)
        {
            var msg = new Message();
            msg.WriteRmiID((RmiID)3031);
            Marshaler.WriteString(msg, friendKey);
            Marshaler.WriteInt32(msg, value1);
            Marshaler.WriteInt32(msg, value2);
            Marshaler.WriteBool(msg, isFriend);
            return SendCall(remotes, context, msg, "Request3031", (RmiID)3031);
        }

        public bool Send3032(HostID remote, RmiContext context, string text, int value)
        {
            return Send3032(new HostID[] { remote }, context, text, value);
        }

        public bool Send3032(HostID[] remotes, RmiContext context, string text, int value)
        {
            var msg = new Message();
            msg.WriteRmiID((RmiID)3032);
            Marshaler.WriteString(msg, text);
            Marshaler.WriteInt32(msg, value);
            return SendCall(remotes, context, msg, "Request3032", (RmiID)3032);
        }

        public bool Send3033(HostID remote, RmiContext context, string inviterKey, int value)
        {
            return Send3033(new HostID[] { remote }, context, inviterKey, value);
        }

        public bool Send3033(HostID[] remotes, RmiContext context, string inviterKey, int value)
        {
            var msg = new Message();
            msg.WriteRmiID((RmiID)3033);
            Marshaler.WriteString(msg, inviterKey);
            Marshaler.WriteInt32(msg, value);
            return SendCall(remotes, context, msg, "Request3033", (RmiID)3033);
        }

        public bool Send3034(HostID remote, RmiContext context, string inviterKey, int challengeNumber, int stage)
        {
            return Send3034(new HostID[] { remote }, context, inviterKey, challengeNumber, stage);
        }

        public bool Send3034(HostID[] remotes, RmiContext context, string inviterKey, int challengeNumber, int stage)
        {
            var msg = new Message();
            msg.WriteRmiID((RmiID)3034);
            Marshaler.WriteString(msg, inviterKey);
            Marshaler.WriteInt32(msg, challengeNumber);
            Marshaler.WriteInt32(msg, stage);
            return SendCall(remotes, context, msg, "Request3034", (RmiID)3034);
        }

        public bool Send3035(HostID remote, RmiContext context)
        {
            return Send3035(new HostID[] { remote }, context);
        }

        public bool Send3035(HostID[] remotes, RmiContext context)
        {
            var msg = new Message();
            msg.WriteRmiID((RmiID)3035);
            return SendCall(remotes, context, msg, "Request3035", (RmiID)3035);
        }

        public bool Send3036(HostID remote, RmiContext context, byte paused)
        {
            return Send3036(new HostID[] { remote }, context, paused);
        }

        public bool Send3036(HostID[] remotes, RmiContext context, byte paused)
        {
            var msg = new Message();
            msg.WriteRmiID((RmiID)3036);
            Marshaler.WriteByte(msg, paused);
            return SendCall(remotes, context, msg, "Request3036", (RmiID)3036);
        }

        public bool Send3037(HostID remote, RmiContext context)
        {
            return Send3037(new HostID[] { remote }, context);
        }

        public bool Send3037(HostID[] remotes, RmiContext context)
        {
            var msg = new Message();
            msg.WriteRmiID((RmiID)3037);
            return SendCall(remotes, context, msg, "Request3037", (RmiID)3037);
        }

        public bool Send3038(HostID remote, RmiContext context, int userId, int ball)
        {
            return Send3038(new HostID[] { remote }, context, userId, ball);
        }

        public bool Send3038(HostID[] remotes, RmiContext context, int userId, int ball)
        {
            var msg = new Message();
            msg.WriteRmiID((RmiID)3038);
            Marshaler.WriteInt32(msg, userId);
            Marshaler.WriteInt32(msg, ball);
            return SendCall(remotes, context, msg, "Request3038", (RmiID)3038);
        }

        public bool Send3039(HostID remote, RmiContext context)
        {
            return Send3039(new HostID[] { remote }, context);
        }

        public bool Send3039(HostID[] remotes, RmiContext context)
        {
            var msg = new Message();
            msg.WriteRmiID((RmiID)3039);
            return SendCall(remotes, context, msg, "Request3039", (RmiID)3039);
        }

        public bool Send3040(HostID remote, RmiContext context, RankingType rankingType, RankingListType listType, int value1, int value2)
        {
            return Send3040(new HostID[] { remote }, context, rankingType, listType, value1, value2);
        }

        public bool Send3040(HostID[] remotes, RmiContext context, RankingType rankingType, RankingListType listType, int value1, int value2)
        {
            var msg = new Message();
            msg.WriteRmiID((RmiID)3040);
            ProtocolMarshaler.Write(msg, rankingType);
            ProtocolMarshaler.Write(msg, listType);
            Marshaler.WriteInt32(msg, value1);
            Marshaler.WriteInt32(msg, value2);
            return SendCall(remotes, context, msg, "Request3040", (RmiID)3040);
        }

        public bool Send3041(HostID remote, RmiContext context, byte value)
        {
            return Send3041(new HostID[] { remote }, context, value);
        }

        public bool Send3041(HostID[] remotes, RmiContext context, byte value)
        {
            var msg = new Message();
            msg.WriteRmiID((RmiID)3041);
            Marshaler.WriteByte(msg, value);
            return SendCall(remotes, context, msg, "Request3041", (RmiID)3041);
        }

        public bool Send3042(HostID remote, RmiContext context)
        {
            return Send3042(new HostID[] { remote }, context);
        }

        public bool Send3042(HostID[] remotes, RmiContext context)
        {
            var msg = new Message();
            msg.WriteRmiID((RmiID)3042);
            return SendCall(remotes, context, msg, "Request3042", (RmiID)3042);
        }

        public bool Send3043(HostID remote, RmiContext context, int userId, short time, CNewBowlingVector sample)
        {
            return Send3043(new HostID[] { remote }, context, userId, time, sample);
        }

        public bool Send3043(HostID[] remotes, RmiContext context, int userId, short time, CNewBowlingVector sample)
        {
            var msg = new Message();
            msg.WriteRmiID((RmiID)3043);
            Marshaler.WriteInt32(msg, userId);
            Marshaler.WriteInt16(msg, time);
            ProtocolMarshaler.Write(msg, sample);
            return SendCall(remotes, context, msg, "Request3043", (RmiID)3043);
        }

        public bool Send3044(HostID remote, RmiContext context, int userId, short time, List<CBowlingVector> samples)
        {
            return Send3044(new HostID[] { remote }, context, userId, time, samples);
        }

        public bool Send3044(HostID[] remotes, RmiContext context, int userId, short time, List<CBowlingVector> samples)
        {
            var msg = new Message();
            msg.WriteRmiID((RmiID)3044);
            Marshaler.WriteInt32(msg, userId);
            Marshaler.WriteInt16(msg, time);
            ProtocolMarshaler.WriteList(msg, samples, new ItemWriter<CBowlingVector>(ProtocolMarshaler.Write));
            return SendCall(remotes, context, msg, "Request3044", (RmiID)3044);
        }

        public bool Send3045(HostID remote, RmiContext context)
        {
            return Send3045(new HostID[] { remote }, context);
        }

        public bool Send3045(HostID[] remotes, RmiContext context)
        {
            var msg = new Message();
            msg.WriteRmiID((RmiID)3045);
            return SendCall(remotes, context, msg, "Request3045", (RmiID)3045);
        }

        public bool Send3046(HostID remote, RmiContext context, int ball)
        {
            return Send3046(new HostID[] { remote }, context, ball);
        }

        public bool Send3046(HostID[] remotes, RmiContext context, int ball)
        {
            var msg = new Message();
            msg.WriteRmiID((RmiID)3046);
            Marshaler.WriteInt32(msg, ball);
            return SendCall(remotes, context, msg, "Request3046", (RmiID)3046);
        }

        public bool Send3047(HostID remote, RmiContext context, int box)
        {
            return Send3047(new HostID[] { remote }, context, box);
        }

        public bool Send3047(HostID[] remotes, RmiContext context, int box)
        {
            var msg = new Message();
            msg.WriteRmiID((RmiID)3047);
            Marshaler.WriteInt32(msg, box);
            return SendCall(remotes, context, msg, "Request3047", (RmiID)3047);
        }

        public bool Send3048(HostID remote, RmiContext context)
        {
            return Send3048(new HostID[] { remote }, context);
        }

        public bool Send3048(HostID[] remotes, RmiContext context)
        {
            var msg = new Message();
            msg.WriteRmiID((RmiID)3048);
            return SendCall(remotes, context, msg, "Request3048", (RmiID)3048);
        }

        public bool Send3049(HostID remote, RmiContext context, string name)
        {
            return Send3049(new HostID[] { remote }, context, name);
        }

        public bool Send3049(HostID[] remotes, RmiContext context, string name)
        {
            var msg = new Message();
            msg.WriteRmiID((RmiID)3049);
            Marshaler.WriteString(msg, name);
            return SendCall(remotes, context, msg, "Request3049", (RmiID)3049);
        }

        public bool Send3050(HostID remote, RmiContext context, List<int> values)
        {
            return Send3050(new HostID[] { remote }, context, values);
        }

        public bool Send3050(HostID[] remotes, RmiContext context, List<int> values)
        {
            var msg = new Message();
            msg.WriteRmiID((RmiID)3050);
            ProtocolMarshaler.WriteList(msg, values, new ItemWriter<int>(Marshaler.WriteInt32));
            return SendCall(remotes, context, msg, "Request3050", (RmiID)3050);
        }

        public bool Send3051(HostID remote, RmiContext context)
        {
            return Send3051(new HostID[] { remote }, context);
        }

        public bool Send3051(HostID[] remotes, RmiContext context)
        {
            var msg = new Message();
            msg.WriteRmiID((RmiID)3051);
            return SendCall(remotes, context, msg, "Request3051", (RmiID)3051);
        }

        public bool Send3052(HostID remote, RmiContext context)
        {
            return Send3052(new HostID[] { remote }, context);
        }

        public bool Send3052(HostID[] remotes, RmiContext context)
        {
            var msg = new Message();
            msg.WriteRmiID((RmiID)3052);
            return SendCall(remotes, context, msg, "Request3052", (RmiID)3052);
        }

        public bool Send3053(HostID remote, RmiContext context, int userId, int pinSet)
        {
            return Send3053(new HostID[] { remote }, context, userId, pinSet);
        }

        public bool Send3053(HostID[] remotes, RmiContext context, int userId, int pinSet)
        {
            var msg = new Message();
            msg.WriteRmiID((RmiID)3053);
            Marshaler.WriteInt32(msg, userId);
            Marshaler.WriteInt32(msg, pinSet);
            return SendCall(remotes, context, msg, "Request3053", (RmiID)3053);
        }

        public bool Send3054(HostID remote, RmiContext context, int pinSet)
        {
            return Send3054(new HostID[] { remote }, context, pinSet);
        }

        public bool Send3054(HostID[] remotes, RmiContext context, int pinSet)
        {
            var msg = new Message();
            msg.WriteRmiID((RmiID)3054);
            Marshaler.WriteInt32(msg, pinSet);
            return SendCall(remotes, context, msg, "Request3054", (RmiID)3054);
        }

        public bool Send3055(HostID remote, RmiContext context, string socialId)
        {
            return Send3055(new HostID[] { remote }, context, socialId);
        }

        public bool Send3055(HostID[] remotes, RmiContext context, string socialId)
        {
            var msg = new Message();
            msg.WriteRmiID((RmiID)3055);
            Marshaler.WriteString(msg, socialId);
            return SendCall(remotes, context, msg, "Request3055", (RmiID)3055);
        }

        public bool Send3056(HostID remote, RmiContext context, byte settingKind, string value)
        {
            return Send3056(new HostID[] { remote }, context, settingKind, value);
        }

        public bool Send3056(HostID[] remotes, RmiContext context, byte settingKind, string value)
        {
            var msg = new Message();
            msg.WriteRmiID((RmiID)3056);
            Marshaler.WriteByte(msg, settingKind);
            Marshaler.WriteString(msg, value);
            return SendCall(remotes, context, msg, "Request3056", (RmiID)3056);
        }
    }
}
