// Written by tools/ProtocolCodegen/gen.py from its tables; change the tables and run it again.
using System;
using System.Collections.Generic;
using KorvaEngine;
using KorvaNet;

namespace VMNetworkFrameworkCS
{
    // Receiver of the game's 68 messages: reads a message's arguments and calls the handler
    // installed for its number. Unset handlers hold shared defaults that handle nothing.
    public partial class GameRmiStub : RmiStub
    {
        public delegate bool Message4001Handler(HostID remote, RmiContext context, bool success, CActorInfo actor, List<CAchievementInProgress> achievements, DateTime serverTime);
        public delegate bool Message4002Handler(HostID remote, RmiContext context, int a1, string a2);
        public delegate bool Message4003Handler(HostID remote, RmiContext context, bool a1, int a2);
        public delegate bool Message4004Handler(HostID remote, RmiContext context, CActorInfo_Opponent opponent, CEquipBallInfo ball, int a3, List<int> a4, Dictionary<byte, int> a5, Dictionary<byte, int> a6, int a7, int a8);
        public delegate bool Message4005Handler(HostID remote, RmiContext context, ulong a1, byte a2, long a3, long a4);
        public delegate bool Message4006Handler(HostID remote, RmiContext context);
        public delegate bool Message4007Handler(HostID remote, RmiContext context);
        public delegate bool Message4008Handler(HostID remote, RmiContext context);
        public delegate bool Message4009Handler(HostID remote, RmiContext context, int a1);
        public delegate bool Message4010Handler(HostID remote, RmiContext context, int a1, bool a2, int a3, bool a4);
        public delegate bool Message4011Handler(HostID remote, RmiContext context);
        public delegate bool Message4012Handler(HostID remote, RmiContext context, int a1, bool a2, int a3, int a4, int a5);
        public delegate bool Message4013Handler(HostID remote, RmiContext context, int a1, short a2, CBowlingVector a3);
        public delegate bool Message4014Handler(HostID remote, RmiContext context, int a1, short a2, List<CBowlingVector> a3);
        public delegate bool Message4015Handler(HostID remote, RmiContext context, int a1, byte a2, byte a3, byte a4, List<bool> a5, bool a6);
        public delegate bool Message4016Handler(HostID remote, RmiContext context, int a1);
        public delegate bool Message4017Handler(HostID remote, RmiContext context, byte a1, int a2, long a3);
        public delegate bool Message4018Handler(HostID remote, RmiContext context, long a1);
        public delegate bool Message4019Handler(HostID remote, RmiContext context, long a1);
        public delegate bool Message4020Handler(HostID remote, RmiContext context, int a1, int a2);
        public delegate bool Message4021Handler(HostID remote, RmiContext context, int a1);
        public delegate bool Message4022Handler(HostID remote, RmiContext context, int a1);
        public delegate bool Message4023Handler(HostID remote, RmiContext context, int a1);
        public delegate bool Message4024Handler(HostID remote, RmiContext context, byte a1);
        public delegate bool Message4025Handler(HostID remote, RmiContext context, Dictionary<int, int> a1);
        public delegate bool Message4026Handler(HostID remote, RmiContext context, int a1, string a2);
        public delegate bool Message4027Handler(HostID remote, RmiContext context, int a1, string a2);
        public delegate bool Message4028Handler(HostID remote, RmiContext context, bool a1);
        public delegate bool Message4029Handler(HostID remote, RmiContext context, bool a1, int a2, byte a3, int a4, int a5, byte a6);
        public delegate bool Message4030Handler(HostID remote, RmiContext context, bool a1, int a2);
        public delegate bool Message4031Handler(HostID remote, RmiContext context, bool a1, int a2, byte a3, byte a4, int a5, int a6);
        public delegate bool Message4032Handler(HostID remote, RmiContext context, int a1);
        public delegate bool Message4033Handler(HostID remote, RmiContext context, List<CFriendInfo> a1);
        public delegate bool Message4034Handler(HostID remote, RmiContext context, Dictionary<string, int> a1);
        public delegate bool Message4035Handler(HostID remote, RmiContext context, string a1, byte a2);
        public delegate bool Message4036Handler(HostID remote, RmiContext context, int a1, bool a2, int a3);
        public delegate bool Message4037Handler(HostID remote, RmiContext context, string a1, bool a2, int a3);
        public delegate bool Message4038Handler(HostID remote, RmiContext context, string a1, bool a2, int a3);
        public delegate bool Message4039Handler(HostID remote, RmiContext context, string a1, bool a2, int a3);
        public delegate bool Message4040Handler(HostID remote, RmiContext context, string a1, bool a2, int a3);
        public delegate bool Message4041Handler(HostID remote, RmiContext context, bool a1, int a2);
        public delegate bool Message4042Handler(HostID remote, RmiContext context, CUserMatchingInfo a1);
        public delegate bool Message4043Handler(HostID remote, RmiContext context, bool a1, int a2);
        public delegate bool Message4044Handler(HostID remote, RmiContext context, bool a1, int a2);
        public delegate bool Message4045Handler(HostID remote, RmiContext context);
        public delegate bool Message4046Handler(HostID remote, RmiContext context, string a1);
        public delegate bool Message4047Handler(HostID remote, RmiContext context, string a1);
        public delegate bool Message4048Handler(HostID remote, RmiContext context, int a1, bool a2, int a3, CEquipBallInfo a4);
        public delegate bool Message4049Handler(HostID remote, RmiContext context, RankingSeasonInfo a1);
        public delegate bool Message4050Handler(HostID remote, RmiContext context, CRankingInfo a1);
        public delegate bool Message4051Handler(HostID remote, RmiContext context, RankingType a1, RankingListResultType a2, RankingListType a3, List<CRankingUserData> a4);
        public delegate bool Message4052Handler(HostID remote, RmiContext context, CRankingUserHistory a1);
        public delegate bool Message4053Handler(HostID remote, RmiContext context, bool a1, int a2, byte a3, byte a4, int a5, int a6, int a7);
        public delegate bool Message4054Handler(HostID remote, RmiContext context, int a1, short a2, CNewBowlingVector a3);
        public delegate bool Message4055Handler(HostID remote, RmiContext context, int a1, short a2, List<CBowlingVector> a3);
        public delegate bool Message4056Handler(HostID remote, RmiContext context, int a1, bool a2, string a3, string a4);
        public delegate bool Message4057Handler(HostID remote, RmiContext context, string a1, int a2);
        public delegate bool Message4058Handler(HostID remote, RmiContext context, RouletteResultType a1, CReward a2);
        public delegate bool Message4059Handler(HostID remote, RmiContext context, int a1, int a2, int a3);
        public delegate bool Message4060Handler(HostID remote, RmiContext context, bool a1, int a2, int a3);
        public delegate bool Message4061Handler(HostID remote, RmiContext context, int a1, short a2);
        public delegate bool Message4062Handler(HostID remote, RmiContext context, string a1, string a2);
        public delegate bool Message4063Handler(HostID remote, RmiContext context, List<CSearchPlayerInfo> a1);
        public delegate bool Message4064Handler(HostID remote, RmiContext context, Dictionary<int, int> a1);
        public delegate bool Message4065Handler(HostID remote, RmiContext context, bool a1, int a2);
        public delegate bool Message4066Handler(HostID remote, RmiContext context, int a1, bool a2, int a3, int a4);
        public delegate bool Message4067Handler(HostID remote, RmiContext context, bool a1, int a2, int a3);
        public delegate bool Message4068Handler(HostID remote, RmiContext context, int a1, int a2, bool a3);

        public Message4001Handler Handle4001;
        public Message4002Handler Handle4002;
        public Message4003Handler Handle4003;
        public Message4004Handler Handle4004;
        public Message4005Handler Handle4005;
        public Message4006Handler Handle4006;
        public Message4007Handler Handle4007;
        public Message4008Handler Handle4008;
        public Message4009Handler Handle4009;
        public Message4010Handler Handle4010;
        public Message4011Handler Handle4011;
        public Message4012Handler Handle4012;
        public Message4013Handler Handle4013;
        public Message4014Handler Handle4014;
        public Message4015Handler Handle4015;
        public Message4016Handler Handle4016;
        public Message4017Handler Handle4017;
        public Message4018Handler Handle4018;
        public Message4019Handler Handle4019;
        public Message4020Handler Handle4020;
        public Message4021Handler Handle4021;
        public Message4022Handler Handle4022;
        public Message4023Handler Handle4023;
        public Message4024Handler Handle4024;
        public Message4025Handler Handle4025;
        public Message4026Handler Handle4026;
        public Message4027Handler Handle4027;
        public Message4028Handler Handle4028;
        public Message4029Handler Handle4029;
        public Message4030Handler Handle4030;
        public Message4031Handler Handle4031;
        public Message4032Handler Handle4032;
        public Message4033Handler Handle4033;
        public Message4034Handler Handle4034;
        public Message4035Handler Handle4035;
        public Message4036Handler Handle4036;
        public Message4037Handler Handle4037;
        public Message4038Handler Handle4038;
        public Message4039Handler Handle4039;
        public Message4040Handler Handle4040;
        public Message4041Handler Handle4041;
        public Message4042Handler Handle4042;
        public Message4043Handler Handle4043;
        public Message4044Handler Handle4044;
        public Message4045Handler Handle4045;
        public Message4046Handler Handle4046;
        public Message4047Handler Handle4047;
        public Message4048Handler Handle4048;
        public Message4049Handler Handle4049;
        public Message4050Handler Handle4050;
        public Message4051Handler Handle4051;
        public Message4052Handler Handle4052;
        public Message4053Handler Handle4053;
        public Message4054Handler Handle4054;
        public Message4055Handler Handle4055;
        public Message4056Handler Handle4056;
        public Message4057Handler Handle4057;
        public Message4058Handler Handle4058;
        public Message4059Handler Handle4059;
        public Message4060Handler Handle4060;
        public Message4061Handler Handle4061;
        public Message4062Handler Handle4062;
        public Message4063Handler Handle4063;
        public Message4064Handler Handle4064;
        public Message4065Handler Handle4065;
        public Message4066Handler Handle4066;
        public Message4067Handler Handle4067;
        public Message4068Handler Handle4068;

        static Defaults s_Defaults;

        class Defaults
        {
            public readonly Action<AfterRmiSummary> After = summary => { };
            public readonly Action<BeforeRmiSummary> Before = summary => { };
            public readonly Message4001Handler Handle4001 = (remote, context, success, actor, achievements, serverTime) => false;
            public readonly Message4002Handler Handle4002 = (remote, context, a1, a2) => false;
            public readonly Message4003Handler Handle4003 = (remote, context, a1, a2) => false;
            public readonly Message4004Handler Handle4004 = (remote, context, opponent, ball, a3, a4, a5, a6, a7, a8) => false;
            public readonly Message4005Handler Handle4005 = (remote, context, a1, a2, a3, a4) => false;
            public readonly Message4006Handler Handle4006 = (remote, context) => false;
            public readonly Message4007Handler Handle4007 = (remote, context) => false;
            public readonly Message4008Handler Handle4008 = (remote, context) => false;
            public readonly Message4009Handler Handle4009 = (remote, context, a1) => false;
            public readonly Message4010Handler Handle4010 = (remote, context, a1, a2, a3, a4) => false;
            public readonly Message4011Handler Handle4011 = (remote, context) => false;
            public readonly Message4012Handler Handle4012 = (remote, context, a1, a2, a3, a4, a5) => false;
            public readonly Message4013Handler Handle4013 = (remote, context, a1, a2, a3) => false;
            public readonly Message4014Handler Handle4014 = (remote, context, a1, a2, a3) => false;
            public readonly Message4015Handler Handle4015 = (remote, context, a1, a2, a3, a4, a5, a6) => false;
            public readonly Message4016Handler Handle4016 = (remote, context, a1) => false;
            public readonly Message4017Handler Handle4017 = (remote, context, a1, a2, a3) => false;
            public readonly Message4018Handler Handle4018 = (remote, context, a1) => false;
            public readonly Message4019Handler Handle4019 = (remote, context, a1) => false;
            public readonly Message4020Handler Handle4020 = (remote, context, a1, a2) => false;
            public readonly Message4021Handler Handle4021 = (remote, context, a1) => false;
            public readonly Message4022Handler Handle4022 = (remote, context, a1) => false;
            public readonly Message4023Handler Handle4023 = (remote, context, a1) => false;
            public readonly Message4024Handler Handle4024 = (remote, context, a1) => false;
            public readonly Message4025Handler Handle4025 = (remote, context, a1) => false;
            public readonly Message4026Handler Handle4026 = (remote, context, a1, a2) => false;
            public readonly Message4027Handler Handle4027 = (remote, context, a1, a2) => false;
            public readonly Message4028Handler Handle4028 = (remote, context, a1) => false;
            public readonly Message4029Handler Handle4029 = (remote, context, a1, a2, a3, a4, a5, a6) => false;
            public readonly Message4030Handler Handle4030 = (remote, context, a1, a2) => false;
            public readonly Message4031Handler Handle4031 = (remote, context, a1, a2, a3, a4, a5, a6) => false;
            public readonly Message4032Handler Handle4032 = (remote, context, a1) => false;
            public readonly Message4033Handler Handle4033 = (remote, context, a1) => false;
            public readonly Message4034Handler Handle4034 = (remote, context, a1) => false;
            public readonly Message4035Handler Handle4035 = (remote, context, a1, a2) => false;
            public readonly Message4036Handler Handle4036 = (remote, context, a1, a2, a3) => false;
            public readonly Message4037Handler Handle4037 = (remote, context, a1, a2, a3) => false;
            public readonly Message4038Handler Handle4038 = (remote, context, a1, a2, a3) => false;
            public readonly Message4039Handler Handle4039 = (remote, context, a1, a2, a3) => false;
            public readonly Message4040Handler Handle4040 = (remote, context, a1, a2, a3) => false;
            public readonly Message4041Handler Handle4041 = (remote, context, a1, a2) => false;
            public readonly Message4042Handler Handle4042 = (remote, context, a1) => false;
            public readonly Message4043Handler Handle4043 = (remote, context, a1, a2) => false;
            public readonly Message4044Handler Handle4044 = (remote, context, a1, a2) => false;
            public readonly Message4045Handler Handle4045 = (remote, context) => false;
            public readonly Message4046Handler Handle4046 = (remote, context, a1) => false;
            public readonly Message4047Handler Handle4047 = (remote, context, a1) => false;
            public readonly Message4048Handler Handle4048 = (remote, context, a1, a2, a3, a4) => false;
            public readonly Message4049Handler Handle4049 = (remote, context, a1) => false;
            public readonly Message4050Handler Handle4050 = (remote, context, a1) => false;
            public readonly Message4051Handler Handle4051 = (remote, context, a1, a2, a3, a4) => false;
            public readonly Message4052Handler Handle4052 = (remote, context, a1) => false;
            public readonly Message4053Handler Handle4053 = (remote, context, a1, a2, a3, a4, a5, a6, a7) => false;
            public readonly Message4054Handler Handle4054 = (remote, context, a1, a2, a3) => false;
            public readonly Message4055Handler Handle4055 = (remote, context, a1, a2, a3) => false;
            public readonly Message4056Handler Handle4056 = (remote, context, a1, a2, a3, a4) => false;
            public readonly Message4057Handler Handle4057 = (remote, context, a1, a2) => false;
            public readonly Message4058Handler Handle4058 = (remote, context, a1, a2) => false;
            public readonly Message4059Handler Handle4059 = (remote, context, a1, a2, a3) => false;
            public readonly Message4060Handler Handle4060 = (remote, context, a1, a2, a3) => false;
            public readonly Message4061Handler Handle4061 = (remote, context, a1, a2) => false;
            public readonly Message4062Handler Handle4062 = (remote, context, a1, a2) => false;
            public readonly Message4063Handler Handle4063 = (remote, context, a1) => false;
            public readonly Message4064Handler Handle4064 = (remote, context, a1) => false;
            public readonly Message4065Handler Handle4065 = (remote, context, a1, a2) => false;
            public readonly Message4066Handler Handle4066 = (remote, context, a1, a2, a3, a4) => false;
            public readonly Message4067Handler Handle4067 = (remote, context, a1, a2, a3) => false;
            public readonly Message4068Handler Handle4068 = (remote, context, a1, a2, a3) => false;
        }

        public GameRmiStub()
        {
            if (s_Defaults == null)
                s_Defaults = new Defaults();
            Defaults d = s_Defaults;
            AfterRmiInvocation = d.After;
            BeforeRmiInvocation = d.Before;
            Handle4001 = d.Handle4001;
            Handle4002 = d.Handle4002;
            Handle4003 = d.Handle4003;
            Handle4004 = d.Handle4004;
            Handle4005 = d.Handle4005;
            Handle4006 = d.Handle4006;
            Handle4007 = d.Handle4007;
            Handle4008 = d.Handle4008;
            Handle4009 = d.Handle4009;
            Handle4010 = d.Handle4010;
            Handle4011 = d.Handle4011;
            Handle4012 = d.Handle4012;
            Handle4013 = d.Handle4013;
            Handle4014 = d.Handle4014;
            Handle4015 = d.Handle4015;
            Handle4016 = d.Handle4016;
            Handle4017 = d.Handle4017;
            Handle4018 = d.Handle4018;
            Handle4019 = d.Handle4019;
            Handle4020 = d.Handle4020;
            Handle4021 = d.Handle4021;
            Handle4022 = d.Handle4022;
            Handle4023 = d.Handle4023;
            Handle4024 = d.Handle4024;
            Handle4025 = d.Handle4025;
            Handle4026 = d.Handle4026;
            Handle4027 = d.Handle4027;
            Handle4028 = d.Handle4028;
            Handle4029 = d.Handle4029;
            Handle4030 = d.Handle4030;
            Handle4031 = d.Handle4031;
            Handle4032 = d.Handle4032;
            Handle4033 = d.Handle4033;
            Handle4034 = d.Handle4034;
            Handle4035 = d.Handle4035;
            Handle4036 = d.Handle4036;
            Handle4037 = d.Handle4037;
            Handle4038 = d.Handle4038;
            Handle4039 = d.Handle4039;
            Handle4040 = d.Handle4040;
            Handle4041 = d.Handle4041;
            Handle4042 = d.Handle4042;
            Handle4043 = d.Handle4043;
            Handle4044 = d.Handle4044;
            Handle4045 = d.Handle4045;
            Handle4046 = d.Handle4046;
            Handle4047 = d.Handle4047;
            Handle4048 = d.Handle4048;
            Handle4049 = d.Handle4049;
            Handle4050 = d.Handle4050;
            Handle4051 = d.Handle4051;
            Handle4052 = d.Handle4052;
            Handle4053 = d.Handle4053;
            Handle4054 = d.Handle4054;
            Handle4055 = d.Handle4055;
            Handle4056 = d.Handle4056;
            Handle4057 = d.Handle4057;
            Handle4058 = d.Handle4058;
            Handle4059 = d.Handle4059;
            Handle4060 = d.Handle4060;
            Handle4061 = d.Handle4061;
            Handle4062 = d.Handle4062;
            Handle4063 = d.Handle4063;
            Handle4064 = d.Handle4064;
            Handle4065 = d.Handle4065;
            Handle4066 = d.Handle4066;
            Handle4067 = d.Handle4067;
            Handle4068 = d.Handle4068;
        }

        // Reads and delivers one message whose number and sender have been checked; false when
        // the message is shorter than its arguments (then no handler runs).
        bool Deliver(RmiID id, Message msg, RmiContext context, HostID remote, object userObject)
        {
            bool ok = true;
            switch ((ushort)id)
            {
                case 4001:
                {
                    bool success;
                    ok &= Marshaler.ReadBool(msg, out success);
                    CActorInfo actor;
                    ok &= ProtocolMarshaler.Read(msg, out actor);
                    List<CAchievementInProgress> achievements;
                    ok &= ProtocolMarshaler.Read(msg, out achievements);
                    DateTime serverTime;
                    ok &= ProtocolMarshaler.Read(msg, out serverTime);
                    if (!ok)
                        return false;
                    string text = ReportCallText ? Describe(new object[] { (object)success, (object)actor, (object)achievements, (object)serverTime }) : null;
                    long started = Begin(msg, id, "Message4001", text, remote, userObject);
                    bool handled = Handle4001(remote, context, success, actor, achievements, serverTime);
                    End(handled, id, "Message4001", remote, userObject, started);
                    return true;
                }
                case 4002:
                {
                    int a1;
                    ok &= Marshaler.ReadInt32(msg, out a1);
                    string a2;
                    ok &= Marshaler.ReadString(msg, out a2);
                    if (!ok)
                        return false;
                    string text = ReportCallText ? Describe(new object[] { (object)a1, (object)a2 }) : null;
                    long started = Begin(msg, id, "Message4002", text, remote, userObject);
                    bool handled = Handle4002(remote, context, a1, a2);
                    End(handled, id, "Message4002", remote, userObject, started);
                    return true;
                }
                case 4003:
                {
                    bool a1;
                    ok &= Marshaler.ReadBool(msg, out a1);
                    int a2;
                    ok &= Marshaler.ReadInt32(msg, out a2);
                    if (!ok)
                        return false;
                    string text = ReportCallText ? Describe(new object[] { (object)a1, (object)a2 }) : null;
                    long started = Begin(msg, id, "Message4003", text, remote, userObject);
                    bool handled = Handle4003(remote, context, a1, a2);
                    End(handled, id, "Message4003", remote, userObject, started);
                    return true;
                }
                case 4004:
                {
                    CActorInfo_Opponent opponent;
                    ok &= ProtocolMarshaler.Read(msg, out opponent);
                    CEquipBallInfo ball;
                    ok &= ProtocolMarshaler.Read(msg, out ball);
                    int a3;
                    ok &= Marshaler.ReadInt32(msg, out a3);
                    List<int> a4;
                    ok &= ProtocolMarshaler.Read(msg, out a4);
                    Dictionary<byte, int> a5;
                    ok &= ProtocolMarshaler.ReadDictionary(msg, out a5, new ItemReader<byte>(Marshaler.ReadByte), new ItemReader<int>(Marshaler.ReadInt32));
                    Dictionary<byte, int> a6;
                    ok &= ProtocolMarshaler.ReadDictionary(msg, out a6, new ItemReader<byte>(Marshaler.ReadByte), new ItemReader<int>(Marshaler.ReadInt32));
                    int a7;
                    ok &= Marshaler.ReadInt32(msg, out a7);
                    int a8;
                    ok &= Marshaler.ReadInt32(msg, out a8);
                    if (!ok)
                        return false;
                    string text = ReportCallText ? Describe(new object[] { (object)opponent, (object)ball, (object)a3, (object)a4, (object)a5, (object)a6, (object)a7, (object)a8 }) : null;
                    long started = Begin(msg, id, "Message4004", text, remote, userObject);
                    bool handled = Handle4004(remote, context, opponent, ball, a3, a4, a5, a6, a7, a8);
                    End(handled, id, "Message4004", remote, userObject, started);
                    return true;
                }
                case 4005:
                {
                    ulong a1;
                    ok &= Marshaler.ReadUInt64(msg, out a1);
                    byte a2;
                    ok &= Marshaler.ReadByte(msg, out a2);
                    long a3;
                    ok &= Marshaler.ReadInt64(msg, out a3);
                    long a4;
                    ok &= Marshaler.ReadInt64(msg, out a4);
                    if (!ok)
                        return false;
                    string text = ReportCallText ? Describe(new object[] { (object)a1, (object)a2, (object)a3, (object)a4 }) : null;
                    long started = Begin(msg, id, "Message4005", text, remote, userObject);
                    bool handled = Handle4005(remote, context, a1, a2, a3, a4);
                    End(handled, id, "Message4005", remote, userObject, started);
                    return true;
                }
                case 4006:
                {
                    if (!ok)
                        return false;
                    string text = ReportCallText ? Describe(new object[0]) : null;
                    long started = Begin(msg, id, "Message4006", text, remote, userObject);
                    bool handled = Handle4006(remote, context);
                    End(handled, id, "Message4006", remote, userObject, started);
                    return true;
                }
                case 4007:
                {
                    if (!ok)
                        return false;
                    string text = ReportCallText ? Describe(new object[0]) : null;
                    long started = Begin(msg, id, "Message4007", text, remote, userObject);
                    bool handled = Handle4007(remote, context);
                    End(handled, id, "Message4007", remote, userObject, started);
                    return true;
                }
                case 4008:
                {
                    if (!ok)
                        return false;
                    string text = ReportCallText ? Describe(new object[0]) : null;
                    long started = Begin(msg, id, "Message4008", text, remote, userObject);
                    bool handled = Handle4008(remote, context);
                    End(handled, id, "Message4008", remote, userObject, started);
                    return true;
                }
                case 4009:
                {
                    int a1;
                    ok &= Marshaler.ReadInt32(msg, out a1);
                    if (!ok)
                        return false;
                    string text = ReportCallText ? Describe(new object[] { (object)a1 }) : null;
                    long started = Begin(msg, id, "Message4009", text, remote, userObject);
                    bool handled = Handle4009(remote, context, a1);
                    End(handled, id, "Message4009", remote, userObject, started);
                    return true;
                }
                case 4010:
                {
                    int a1;
                    ok &= Marshaler.ReadInt32(msg, out a1);
                    bool a2;
                    ok &= Marshaler.ReadBool(msg, out a2);
                    int a3;
                    ok &= Marshaler.ReadInt32(msg, out a3);
                    bool a4;
                    ok &= Marshaler.ReadBool(msg, out a4);
                    if (!ok)
                        return false;
                    string text = ReportCallText ? Describe(new object[] { (object)a1, (object)a2, (object)a3, (object)a4 }) : null;
                    long started = Begin(msg, id, "Message4010", text, remote, userObject);
                    bool handled = Handle4010(remote, context, a1, a2, a3, a4);
                    End(handled, id, "Message4010", remote, userObject, started);
                    return true;
                }
                case 4011:
                {
                    if (!ok)
                        return false;
                    string text = ReportCallText ? Describe(new object[0]) : null;
                    long started = Begin(msg, id, "Message4011", text, remote, userObject);
                    bool handled = Handle4011(remote, context);
                    End(handled, id, "Message4011", remote, userObject, started);
                    return true;
                }
                case 4012:
                {
                    int a1;
                    ok &= Marshaler.ReadInt32(msg, out a1);
                    bool a2;
                    ok &= Marshaler.ReadBool(msg, out a2);
                    int a3;
                    ok &= Marshaler.ReadInt32(msg, out a3);
                    int a4;
                    ok &= Marshaler.ReadInt32(msg, out a4);
                    int a5;
                    ok &= Marshaler.ReadInt32(msg, out a5);
                    if (!ok)
                        return false;
                    string text = ReportCallText ? Describe(new object[] { (object)a1, (object)a2, (object)a3, (object)a4, (object)a5 }) : null;
                    long started = Begin(msg, id, "Message4012", text, remote, userObject);
                    bool handled = Handle4012(remote, context, a1, a2, a3, a4, a5);
                    End(handled, id, "Message4012", remote, userObject, started);
                    return true;
                }
                case 4013:
                {
                    int a1;
                    ok &= Marshaler.ReadInt32(msg, out a1);
                    short a2;
                    ok &= Marshaler.ReadInt16(msg, out a2);
                    CBowlingVector a3;
                    ok &= ProtocolMarshaler.Read(msg, out a3);
                    if (!ok)
                        return false;
                    string text = ReportCallText ? Describe(new object[] { (object)a1, (object)a2, (object)a3 }) : null;
                    long started = Begin(msg, id, "Message4013", text, remote, userObject);
                    bool handled = Handle4013(remote, context, a1, a2, a3);
                    End(handled, id, "Message4013", remote, userObject, started);
                    return true;
                }
                case 4014:
                {
                    int a1;
                    ok &= Marshaler.ReadInt32(msg, out a1);
                    short a2;
                    ok &= Marshaler.ReadInt16(msg, out a2);
                    List<CBowlingVector> a3;
                    ok &= ProtocolMarshaler.Read(msg, out a3);
                    if (!ok)
                        return false;
                    string text = ReportCallText ? Describe(new object[] { (object)a1, (object)a2, (object)a3 }) : null;
                    long started = Begin(msg, id, "Message4014", text, remote, userObject);
                    bool handled = Handle4014(remote, context, a1, a2, a3);
                    End(handled, id, "Message4014", remote, userObject, started);
                    return true;
                }
                case 4015:
                {
                    int a1;
                    ok &= Marshaler.ReadInt32(msg, out a1);
                    byte a2;
                    ok &= Marshaler.ReadByte(msg, out a2);
                    byte a3;
                    ok &= Marshaler.ReadByte(msg, out a3);
                    byte a4;
                    ok &= Marshaler.ReadByte(msg, out a4);
                    List<bool> a5;
                    ok &= ProtocolMarshaler.Read(msg, out a5);
                    bool a6;
                    ok &= Marshaler.ReadBool(msg, out a6);
                    if (!ok)
                        return false;
                    string text = ReportCallText ? Describe(new object[] { (object)a1, (object)a2, (object)a3, (object)a4, (object)a5, (object)a6 }) : null;
                    long started = Begin(msg, id, "Message4015", text, remote, userObject);
                    bool handled = Handle4015(remote, context, a1, a2, a3, a4, a5, a6);
                    End(handled, id, "Message4015", remote, userObject, started);
                    return true;
                }
                case 4016:
                {
                    int a1;
                    ok &= Marshaler.ReadInt32(msg, out a1);
                    if (!ok)
                        return false;
                    string text = ReportCallText ? Describe(new object[] { (object)a1 }) : null;
                    long started = Begin(msg, id, "Message4016", text, remote, userObject);
                    bool handled = Handle4016(remote, context, a1);
                    End(handled, id, "Message4016", remote, userObject, started);
                    return true;
                }
                case 4017:
                {
                    byte a1;
                    ok &= Marshaler.ReadByte(msg, out a1);
                    int a2;
                    ok &= Marshaler.ReadInt32(msg, out a2);
                    long a3;
                    ok &= Marshaler.ReadInt64(msg, out a3);
                    if (!ok)
                        return false;
                    string text = ReportCallText ? Describe(new object[] { (object)a1, (object)a2, (object)a3 }) : null;
                    long started = Begin(msg, id, "Message4017", text, remote, userObject);
                    bool handled = Handle4017(remote, context, a1, a2, a3);
                    End(handled, id, "Message4017", remote, userObject, started);
                    return true;
                }
                case 4018:
                {
                    long a1;
                    ok &= Marshaler.ReadInt64(msg, out a1);
                    if (!ok)
                        return false;
                    string text = ReportCallText ? Describe(new object[] { (object)a1 }) : null;
                    long started = Begin(msg, id, "Message4018", text, remote, userObject);
                    bool handled = Handle4018(remote, context, a1);
                    End(handled, id, "Message4018", remote, userObject, started);
                    return true;
                }
                case 4019:
                {
                    long a1;
                    ok &= Marshaler.ReadInt64(msg, out a1);
                    if (!ok)
                        return false;
                    string text = ReportCallText ? Describe(new object[] { (object)a1 }) : null;
                    long started = Begin(msg, id, "Message4019", text, remote, userObject);
                    bool handled = Handle4019(remote, context, a1);
                    End(handled, id, "Message4019", remote, userObject, started);
                    return true;
                }
                case 4020:
                {
                    int a1;
                    ok &= Marshaler.ReadInt32(msg, out a1);
                    int a2;
                    ok &= Marshaler.ReadInt32(msg, out a2);
                    if (!ok)
                        return false;
                    string text = ReportCallText ? Describe(new object[] { (object)a1, (object)a2 }) : null;
                    long started = Begin(msg, id, "Message4020", text, remote, userObject);
                    bool handled = Handle4020(remote, context, a1, a2);
                    End(handled, id, "Message4020", remote, userObject, started);
                    return true;
                }
                case 4021:
                {
                    int a1;
                    ok &= Marshaler.ReadInt32(msg, out a1);
                    if (!ok)
                        return false;
                    string text = ReportCallText ? Describe(new object[] { (object)a1 }) : null;
                    long started = Begin(msg, id, "Message4021", text, remote, userObject);
                    bool handled = Handle4021(remote, context, a1);
                    End(handled, id, "Message4021", remote, userObject, started);
                    return true;
                }
                case 4022:
                {
                    int a1;
                    ok &= Marshaler.ReadInt32(msg, out a1);
                    if (!ok)
                        return false;
                    string text = ReportCallText ? Describe(new object[] { (object)a1 }) : null;
                    long started = Begin(msg, id, "Message4022", text, remote, userObject);
                    bool handled = Handle4022(remote, context, a1);
                    End(handled, id, "Message4022", remote, userObject, started);
                    return true;
                }
                case 4023:
                {
                    int a1;
                    ok &= Marshaler.ReadInt32(msg, out a1);
                    if (!ok)
                        return false;
                    string text = ReportCallText ? Describe(new object[] { (object)a1 }) : null;
                    long started = Begin(msg, id, "Message4023", text, remote, userObject);
                    bool handled = Handle4023(remote, context, a1);
                    End(handled, id, "Message4023", remote, userObject, started);
                    return true;
                }
                case 4024:
                {
                    byte a1;
                    ok &= Marshaler.ReadByte(msg, out a1);
                    if (!ok)
                        return false;
                    string text = ReportCallText ? Describe(new object[] { (object)a1 }) : null;
                    long started = Begin(msg, id, "Message4024", text, remote, userObject);
                    bool handled = Handle4024(remote, context, a1);
                    End(handled, id, "Message4024", remote, userObject, started);
                    return true;
                }
                case 4025:
                {
                    Dictionary<int, int> a1;
                    ok &= ProtocolMarshaler.ReadDictionary(msg, out a1, new ItemReader<int>(Marshaler.ReadInt32), new ItemReader<int>(Marshaler.ReadInt32));
                    if (!ok)
                        return false;
                    string text = ReportCallText ? Describe(new object[] { (object)a1 }) : null;
                    long started = Begin(msg, id, "Message4025", text, remote, userObject);
                    bool handled = Handle4025(remote, context, a1);
                    End(handled, id, "Message4025", remote, userObject, started);
                    return true;
                }
                case 4026:
                {
                    int a1;
                    ok &= Marshaler.ReadInt32(msg, out a1);
                    string a2;
                    ok &= Marshaler.ReadString(msg, out a2);
                    if (!ok)
                        return false;
                    string text = ReportCallText ? Describe(new object[] { (object)a1, (object)a2 }) : null;
                    long started = Begin(msg, id, "Message4026", text, remote, userObject);
                    bool handled = Handle4026(remote, context, a1, a2);
                    End(handled, id, "Message4026", remote, userObject, started);
                    return true;
                }
                case 4027:
                {
                    int a1;
                    ok &= Marshaler.ReadInt32(msg, out a1);
                    string a2;
                    ok &= Marshaler.ReadString(msg, out a2);
                    if (!ok)
                        return false;
                    string text = ReportCallText ? Describe(new object[] { (object)a1, (object)a2 }) : null;
                    long started = Begin(msg, id, "Message4027", text, remote, userObject);
                    bool handled = Handle4027(remote, context, a1, a2);
                    End(handled, id, "Message4027", remote, userObject, started);
                    return true;
                }
                case 4028:
                {
                    bool a1;
                    ok &= Marshaler.ReadBool(msg, out a1);
                    if (!ok)
                        return false;
                    string text = ReportCallText ? Describe(new object[] { (object)a1 }) : null;
                    long started = Begin(msg, id, "Message4028", text, remote, userObject);
                    bool handled = Handle4028(remote, context, a1);
                    End(handled, id, "Message4028", remote, userObject, started);
                    return true;
                }
                case 4029:
                {
                    bool a1;
                    ok &= Marshaler.ReadBool(msg, out a1);
                    int a2;
                    ok &= Marshaler.ReadInt32(msg, out a2);
                    byte a3;
                    ok &= Marshaler.ReadByte(msg, out a3);
                    int a4;
                    ok &= Marshaler.ReadInt32(msg, out a4);
                    int a5;
                    ok &= Marshaler.ReadInt32(msg, out a5);
                    byte a6;
                    ok &= Marshaler.ReadByte(msg, out a6);
                    if (!ok)
                        return false;
                    string text = ReportCallText ? Describe(new object[] { (object)a1, (object)a2, (object)a3, (object)a4, (object)a5, (object)a6 }) : null;
                    long started = Begin(msg, id, "Message4029", text, remote, userObject);
                    bool handled = Handle4029(remote, context, a1, a2, a3, a4, a5, a6);
                    End(handled, id, "Message4029", remote, userObject, started);
                    return true;
                }
                case 4030:
                {
                    bool a1;
                    ok &= Marshaler.ReadBool(msg, out a1);
                    int a2;
                    ok &= Marshaler.ReadInt32(msg, out a2);
                    if (!ok)
                        return false;
                    string text = ReportCallText ? Describe(new object[] { (object)a1, (object)a2 }) : null;
                    long started = Begin(msg, id, "Message4030", text, remote, userObject);
                    bool handled = Handle4030(remote, context, a1, a2);
                    End(handled, id, "Message4030", remote, userObject, started);
                    return true;
                }
                case 4031:
                {
                    bool a1;
                    ok &= Marshaler.ReadBool(msg, out a1);
                    int a2;
                    ok &= Marshaler.ReadInt32(msg, out a2);
                    byte a3;
                    ok &= Marshaler.ReadByte(msg, out a3);
                    byte a4;
                    ok &= Marshaler.ReadByte(msg, out a4);
                    int a5;
                    ok &= Marshaler.ReadInt32(msg, out a5);
                    int a6;
                    ok &= Marshaler.ReadInt32(msg, out a6);
                    if (!ok)
                        return false;
                    string text = ReportCallText ? Describe(new object[] { (object)a1, (object)a2, (object)a3, (object)a4, (object)a5, (object)a6 }) : null;
                    long started = Begin(msg, id, "Message4031", text, remote, userObject);
                    bool handled = Handle4031(remote, context, a1, a2, a3, a4, a5, a6);
                    End(handled, id, "Message4031", remote, userObject, started);
                    return true;
                }
                case 4032:
                {
                    int a1;
                    ok &= Marshaler.ReadInt32(msg, out a1);
                    if (!ok)
                        return false;
                    string text = ReportCallText ? Describe(new object[] { (object)a1 }) : null;
                    long started = Begin(msg, id, "Message4032", text, remote, userObject);
                    bool handled = Handle4032(remote, context, a1);
                    End(handled, id, "Message4032", remote, userObject, started);
                    return true;
                }
                case 4033:
                {
                    List<CFriendInfo> a1;
                    ok &= ProtocolMarshaler.Read(msg, out a1);
                    if (!ok)
                        return false;
                    string text = ReportCallText ? Describe(new object[] { (object)a1 }) : null;
                    long started = Begin(msg, id, "Message4033", text, remote, userObject);
                    bool handled = Handle4033(remote, context, a1);
                    End(handled, id, "Message4033", remote, userObject, started);
                    return true;
                }
                case 4034:
                {
                    Dictionary<string, int> a1;
                    ok &= ProtocolMarshaler.ReadDictionary(msg, out a1, new ItemReader<string>(Marshaler.ReadString), new ItemReader<int>(Marshaler.ReadInt32));
                    if (!ok)
                        return false;
                    string text = ReportCallText ? Describe(new object[] { (object)a1 }) : null;
                    long started = Begin(msg, id, "Message4034", text, remote, userObject);
                    bool handled = Handle4034(remote, context, a1);
                    End(handled, id, "Message4034", remote, userObject, started);
                    return true;
                }
                case 4035:
                {
                    string a1;
                    ok &= Marshaler.ReadString(msg, out a1);
                    byte a2;
                    ok &= Marshaler.ReadByte(msg, out a2);
                    if (!ok)
                        return false;
                    string text = ReportCallText ? Describe(new object[] { (object)a1, (object)a2 }) : null;
                    long started = Begin(msg, id, "Message4035", text, remote, userObject);
                    bool handled = Handle4035(remote, context, a1, a2);
                    End(handled, id, "Message4035", remote, userObject, started);
                    return true;
                }
                case 4036:
                {
                    int a1;
                    ok &= Marshaler.ReadInt32(msg, out a1);
                    bool a2;
                    ok &= Marshaler.ReadBool(msg, out a2);
                    int a3;
                    ok &= Marshaler.ReadInt32(msg, out a3);
                    if (!ok)
                        return false;
                    string text = ReportCallText ? Describe(new object[] { (object)a1, (object)a2, (object)a3 }) : null;
                    long started = Begin(msg, id, "Message4036", text, remote, userObject);
                    bool handled = Handle4036(remote, context, a1, a2, a3);
                    End(handled, id, "Message4036", remote, userObject, started);
                    return true;
                }
                case 4037:
                {
                    string a1;
                    ok &= Marshaler.ReadString(msg, out a1);
                    bool a2;
                    ok &= Marshaler.ReadBool(msg, out a2);
                    int a3;
                    ok &= Marshaler.ReadInt32(msg, out a3);
                    if (!ok)
                        return false;
                    string text = ReportCallText ? Describe(new object[] { (object)a1, (object)a2, (object)a3 }) : null;
                    long started = Begin(msg, id, "Message4037", text, remote, userObject);
                    bool handled = Handle4037(remote, context, a1, a2, a3);
                    End(handled, id, "Message4037", remote, userObject, started);
                    return true;
                }
                case 4038:
                {
                    string a1;
                    ok &= Marshaler.ReadString(msg, out a1);
                    bool a2;
                    ok &= Marshaler.ReadBool(msg, out a2);
                    int a3;
                    ok &= Marshaler.ReadInt32(msg, out a3);
                    if (!ok)
                        return false;
                    string text = ReportCallText ? Describe(new object[] { (object)a1, (object)a2, (object)a3 }) : null;
                    long started = Begin(msg, id, "Message4038", text, remote, userObject);
                    bool handled = Handle4038(remote, context, a1, a2, a3);
                    End(handled, id, "Message4038", remote, userObject, started);
                    return true;
                }
                case 4039:
                {
                    string a1;
                    ok &= Marshaler.ReadString(msg, out a1);
                    bool a2;
                    ok &= Marshaler.ReadBool(msg, out a2);
                    int a3;
                    ok &= Marshaler.ReadInt32(msg, out a3);
                    if (!ok)
                        return false;
                    string text = ReportCallText ? Describe(new object[] { (object)a1, (object)a2, (object)a3 }) : null;
                    long started = Begin(msg, id, "Message4039", text, remote, userObject);
                    bool handled = Handle4039(remote, context, a1, a2, a3);
                    End(handled, id, "Message4039", remote, userObject, started);
                    return true;
                }
                case 4040:
                {
                    string a1;
                    ok &= Marshaler.ReadString(msg, out a1);
                    bool a2;
                    ok &= Marshaler.ReadBool(msg, out a2);
                    int a3;
                    ok &= Marshaler.ReadInt32(msg, out a3);
                    if (!ok)
                        return false;
                    string text = ReportCallText ? Describe(new object[] { (object)a1, (object)a2, (object)a3 }) : null;
                    long started = Begin(msg, id, "Message4040", text, remote, userObject);
                    bool handled = Handle4040(remote, context, a1, a2, a3);
                    End(handled, id, "Message4040", remote, userObject, started);
                    return true;
                }
                case 4041:
                {
                    bool a1;
                    ok &= Marshaler.ReadBool(msg, out a1);
                    int a2;
                    ok &= Marshaler.ReadInt32(msg, out a2);
                    if (!ok)
                        return false;
                    string text = ReportCallText ? Describe(new object[] { (object)a1, (object)a2 }) : null;
                    long started = Begin(msg, id, "Message4041", text, remote, userObject);
                    bool handled = Handle4041(remote, context, a1, a2);
                    End(handled, id, "Message4041", remote, userObject, started);
                    return true;
                }
                case 4042:
                {
                    CUserMatchingInfo a1;
                    ok &= ProtocolMarshaler.Read(msg, out a1);
                    if (!ok)
                        return false;
                    string text = ReportCallText ? Describe(new object[] { (object)a1 }) : null;
                    long started = Begin(msg, id, "Message4042", text, remote, userObject);
                    bool handled = Handle4042(remote, context, a1);
                    End(handled, id, "Message4042", remote, userObject, started);
                    return true;
                }
                case 4043:
                {
                    bool a1;
                    ok &= Marshaler.ReadBool(msg, out a1);
                    int a2;
                    ok &= Marshaler.ReadInt32(msg, out a2);
                    if (!ok)
                        return false;
                    string text = ReportCallText ? Describe(new object[] { (object)a1, (object)a2 }) : null;
                    long started = Begin(msg, id, "Message4043", text, remote, userObject);
                    bool handled = Handle4043(remote, context, a1, a2);
                    End(handled, id, "Message4043", remote, userObject, started);
                    return true;
                }
                case 4044:
                {
                    bool a1;
                    ok &= Marshaler.ReadBool(msg, out a1);
                    int a2;
                    ok &= Marshaler.ReadInt32(msg, out a2);
                    if (!ok)
                        return false;
                    string text = ReportCallText ? Describe(new object[] { (object)a1, (object)a2 }) : null;
                    long started = Begin(msg, id, "Message4044", text, remote, userObject);
                    bool handled = Handle4044(remote, context, a1, a2);
                    End(handled, id, "Message4044", remote, userObject, started);
                    return true;
                }
                case 4045:
                {
                    if (!ok)
                        return false;
                    string text = ReportCallText ? Describe(new object[0]) : null;
                    long started = Begin(msg, id, "Message4045", text, remote, userObject);
                    bool handled = Handle4045(remote, context);
                    End(handled, id, "Message4045", remote, userObject, started);
                    return true;
                }
                case 4046:
                {
                    string a1;
                    ok &= Marshaler.ReadString(msg, out a1);
                    if (!ok)
                        return false;
                    string text = ReportCallText ? Describe(new object[] { (object)a1 }) : null;
                    long started = Begin(msg, id, "Message4046", text, remote, userObject);
                    bool handled = Handle4046(remote, context, a1);
                    End(handled, id, "Message4046", remote, userObject, started);
                    return true;
                }
                case 4047:
                {
                    string a1;
                    ok &= Marshaler.ReadString(msg, out a1);
                    if (!ok)
                        return false;
                    string text = ReportCallText ? Describe(new object[] { (object)a1 }) : null;
                    long started = Begin(msg, id, "Message4047", text, remote, userObject);
                    bool handled = Handle4047(remote, context, a1);
                    End(handled, id, "Message4047", remote, userObject, started);
                    return true;
                }
                case 4048:
                {
                    int a1;
                    ok &= Marshaler.ReadInt32(msg, out a1);
                    bool a2;
                    ok &= Marshaler.ReadBool(msg, out a2);
                    int a3;
                    ok &= Marshaler.ReadInt32(msg, out a3);
                    CEquipBallInfo a4;
                    ok &= ProtocolMarshaler.Read(msg, out a4);
                    if (!ok)
                        return false;
                    string text = ReportCallText ? Describe(new object[] { (object)a1, (object)a2, (object)a3, (object)a4 }) : null;
                    long started = Begin(msg, id, "Message4048", text, remote, userObject);
                    bool handled = Handle4048(remote, context, a1, a2, a3, a4);
                    End(handled, id, "Message4048", remote, userObject, started);
                    return true;
                }
                case 4049:
                {
                    RankingSeasonInfo a1;
                    ok &= ProtocolMarshaler.Read(msg, out a1);
                    if (!ok)
                        return false;
                    string text = ReportCallText ? Describe(new object[] { (object)a1 }) : null;
                    long started = Begin(msg, id, "Message4049", text, remote, userObject);
                    bool handled = Handle4049(remote, context, a1);
                    End(handled, id, "Message4049", remote, userObject, started);
                    return true;
                }
                case 4050:
                {
                    CRankingInfo a1;
                    ok &= ProtocolMarshaler.Read(msg, out a1);
                    if (!ok)
                        return false;
                    string text = ReportCallText ? Describe(new object[] { (object)a1 }) : null;
                    long started = Begin(msg, id, "Message4050", text, remote, userObject);
                    bool handled = Handle4050(remote, context, a1);
                    End(handled, id, "Message4050", remote, userObject, started);
                    return true;
                }
                case 4051:
                {
                    RankingType a1;
                    ok &= ProtocolMarshaler.Read(msg, out a1);
                    RankingListResultType a2;
                    ok &= ProtocolMarshaler.Read(msg, out a2);
                    RankingListType a3;
                    ok &= ProtocolMarshaler.Read(msg, out a3);
                    List<CRankingUserData> a4;
                    ok &= ProtocolMarshaler.Read(msg, out a4);
                    if (!ok)
                        return false;
                    string text = ReportCallText ? Describe(new object[] { (object)a1, (object)a2, (object)a3, (object)a4 }) : null;
                    long started = Begin(msg, id, "Message4051", text, remote, userObject);
                    bool handled = Handle4051(remote, context, a1, a2, a3, a4);
                    End(handled, id, "Message4051", remote, userObject, started);
                    return true;
                }
                case 4052:
                {
                    CRankingUserHistory a1;
                    ok &= ProtocolMarshaler.Read(msg, out a1);
                    if (!ok)
                        return false;
                    string text = ReportCallText ? Describe(new object[] { (object)a1 }) : null;
                    long started = Begin(msg, id, "Message4052", text, remote, userObject);
                    bool handled = Handle4052(remote, context, a1);
                    End(handled, id, "Message4052", remote, userObject, started);
                    return true;
                }
                case 4053:
                {
                    bool a1;
                    ok &= Marshaler.ReadBool(msg, out a1);
                    int a2;
                    ok &= Marshaler.ReadInt32(msg, out a2);
                    byte a3;
                    ok &= Marshaler.ReadByte(msg, out a3);
                    byte a4;
                    ok &= Marshaler.ReadByte(msg, out a4);
                    int a5;
                    ok &= Marshaler.ReadInt32(msg, out a5);
                    int a6;
                    ok &= Marshaler.ReadInt32(msg, out a6);
                    int a7;
                    ok &= Marshaler.ReadInt32(msg, out a7);
                    if (!ok)
                        return false;
                    string text = ReportCallText ? Describe(new object[] { (object)a1, (object)a2, (object)a3, (object)a4, (object)a5, (object)a6, (object)a7 }) : null;
                    long started = Begin(msg, id, "Message4053", text, remote, userObject);
                    bool handled = Handle4053(remote, context, a1, a2, a3, a4, a5, a6, a7);
                    End(handled, id, "Message4053", remote, userObject, started);
                    return true;
                }
                case 4054:
                {
                    int a1;
                    ok &= Marshaler.ReadInt32(msg, out a1);
                    short a2;
                    ok &= Marshaler.ReadInt16(msg, out a2);
                    CNewBowlingVector a3;
                    ok &= ProtocolMarshaler.Read(msg, out a3);
                    if (!ok)
                        return false;
                    string text = ReportCallText ? Describe(new object[] { (object)a1, (object)a2, (object)a3 }) : null;
                    long started = Begin(msg, id, "Message4054", text, remote, userObject);
                    bool handled = Handle4054(remote, context, a1, a2, a3);
                    End(handled, id, "Message4054", remote, userObject, started);
                    return true;
                }
                case 4055:
                {
                    int a1;
                    ok &= Marshaler.ReadInt32(msg, out a1);
                    short a2;
                    ok &= Marshaler.ReadInt16(msg, out a2);
                    List<CBowlingVector> a3;
                    ok &= ProtocolMarshaler.Read(msg, out a3);
                    if (!ok)
                        return false;
                    string text = ReportCallText ? Describe(new object[] { (object)a1, (object)a2, (object)a3 }) : null;
                    long started = Begin(msg, id, "Message4055", text, remote, userObject);
                    bool handled = Handle4055(remote, context, a1, a2, a3);
                    End(handled, id, "Message4055", remote, userObject, started);
                    return true;
                }
                case 4056:
                {
                    int a1;
                    ok &= Marshaler.ReadInt32(msg, out a1);
                    bool a2;
                    ok &= Marshaler.ReadBool(msg, out a2);
                    string a3;
                    ok &= Marshaler.ReadString(msg, out a3);
                    string a4;
                    ok &= Marshaler.ReadString(msg, out a4);
                    if (!ok)
                        return false;
                    string text = ReportCallText ? Describe(new object[] { (object)a1, (object)a2, (object)a3, (object)a4 }) : null;
                    long started = Begin(msg, id, "Message4056", text, remote, userObject);
                    bool handled = Handle4056(remote, context, a1, a2, a3, a4);
                    End(handled, id, "Message4056", remote, userObject, started);
                    return true;
                }
                case 4057:
                {
                    string a1;
                    ok &= Marshaler.ReadString(msg, out a1);
                    int a2;
                    ok &= Marshaler.ReadInt32(msg, out a2);
                    if (!ok)
                        return false;
                    string text = ReportCallText ? Describe(new object[] { (object)a1, (object)a2 }) : null;
                    long started = Begin(msg, id, "Message4057", text, remote, userObject);
                    bool handled = Handle4057(remote, context, a1, a2);
                    End(handled, id, "Message4057", remote, userObject, started);
                    return true;
                }
                case 4058:
                {
                    RouletteResultType a1;
                    ok &= ProtocolMarshaler.Read(msg, out a1);
                    CReward a2;
                    ok &= ProtocolMarshaler.Read(msg, out a2);
                    if (!ok)
                        return false;
                    string text = ReportCallText ? Describe(new object[] { (object)a1, (object)a2 }) : null;
                    long started = Begin(msg, id, "Message4058", text, remote, userObject);
                    bool handled = Handle4058(remote, context, a1, a2);
                    End(handled, id, "Message4058", remote, userObject, started);
                    return true;
                }
                case 4059:
                {
                    int a1;
                    ok &= Marshaler.ReadInt32(msg, out a1);
                    int a2;
                    ok &= Marshaler.ReadInt32(msg, out a2);
                    int a3;
                    ok &= Marshaler.ReadInt32(msg, out a3);
                    if (!ok)
                        return false;
                    string text = ReportCallText ? Describe(new object[] { (object)a1, (object)a2, (object)a3 }) : null;
                    long started = Begin(msg, id, "Message4059", text, remote, userObject);
                    bool handled = Handle4059(remote, context, a1, a2, a3);
                    End(handled, id, "Message4059", remote, userObject, started);
                    return true;
                }
                case 4060:
                {
                    bool a1;
                    ok &= Marshaler.ReadBool(msg, out a1);
                    int a2;
                    ok &= Marshaler.ReadInt32(msg, out a2);
                    int a3;
                    ok &= Marshaler.ReadInt32(msg, out a3);
                    if (!ok)
                        return false;
                    string text = ReportCallText ? Describe(new object[] { (object)a1, (object)a2, (object)a3 }) : null;
                    long started = Begin(msg, id, "Message4060", text, remote, userObject);
                    bool handled = Handle4060(remote, context, a1, a2, a3);
                    End(handled, id, "Message4060", remote, userObject, started);
                    return true;
                }
                case 4061:
                {
                    int a1;
                    ok &= Marshaler.ReadInt32(msg, out a1);
                    short a2;
                    ok &= Marshaler.ReadInt16(msg, out a2);
                    if (!ok)
                        return false;
                    string text = ReportCallText ? Describe(new object[] { (object)a1, (object)a2 }) : null;
                    long started = Begin(msg, id, "Message4061", text, remote, userObject);
                    bool handled = Handle4061(remote, context, a1, a2);
                    End(handled, id, "Message4061", remote, userObject, started);
                    return true;
                }
                case 4062:
                {
                    string a1;
                    ok &= Marshaler.ReadString(msg, out a1);
                    string a2;
                    ok &= Marshaler.ReadString(msg, out a2);
                    if (!ok)
                        return false;
                    string text = ReportCallText ? Describe(new object[] { (object)a1, (object)a2 }) : null;
                    long started = Begin(msg, id, "Message4062", text, remote, userObject);
                    bool handled = Handle4062(remote, context, a1, a2);
                    End(handled, id, "Message4062", remote, userObject, started);
                    return true;
                }
                case 4063:
                {
                    List<CSearchPlayerInfo> a1;
                    ok &= ProtocolMarshaler.Read(msg, out a1);
                    if (!ok)
                        return false;
                    string text = ReportCallText ? Describe(new object[] { (object)a1 }) : null;
                    long started = Begin(msg, id, "Message4063", text, remote, userObject);
                    bool handled = Handle4063(remote, context, a1);
                    End(handled, id, "Message4063", remote, userObject, started);
                    return true;
                }
                case 4064:
                {
                    Dictionary<int, int> a1;
                    ok &= ProtocolMarshaler.ReadDictionary(msg, out a1, new ItemReader<int>(Marshaler.ReadInt32), new ItemReader<int>(Marshaler.ReadInt32));
                    if (!ok)
                        return false;
                    string text = ReportCallText ? Describe(new object[] { (object)a1 }) : null;
                    long started = Begin(msg, id, "Message4064", text, remote, userObject);
                    bool handled = Handle4064(remote, context, a1);
                    End(handled, id, "Message4064", remote, userObject, started);
                    return true;
                }
                case 4065:
                {
                    bool a1;
                    ok &= Marshaler.ReadBool(msg, out a1);
                    int a2;
                    ok &= Marshaler.ReadInt32(msg, out a2);
                    if (!ok)
                        return false;
                    string text = ReportCallText ? Describe(new object[] { (object)a1, (object)a2 }) : null;
                    long started = Begin(msg, id, "Message4065", text, remote, userObject);
                    bool handled = Handle4065(remote, context, a1, a2);
                    End(handled, id, "Message4065", remote, userObject, started);
                    return true;
                }
                case 4066:
                {
                    int a1;
                    ok &= Marshaler.ReadInt32(msg, out a1);
                    bool a2;
                    ok &= Marshaler.ReadBool(msg, out a2);
                    int a3;
                    ok &= Marshaler.ReadInt32(msg, out a3);
                    int a4;
                    ok &= Marshaler.ReadInt32(msg, out a4);
                    if (!ok)
                        return false;
                    string text = ReportCallText ? Describe(new object[] { (object)a1, (object)a2, (object)a3, (object)a4 }) : null;
                    long started = Begin(msg, id, "Message4066", text, remote, userObject);
                    bool handled = Handle4066(remote, context, a1, a2, a3, a4);
                    End(handled, id, "Message4066", remote, userObject, started);
                    return true;
                }
                case 4067:
                {
                    bool a1;
                    ok &= Marshaler.ReadBool(msg, out a1);
                    int a2;
                    ok &= Marshaler.ReadInt32(msg, out a2);
                    int a3;
                    ok &= Marshaler.ReadInt32(msg, out a3);
                    if (!ok)
                        return false;
                    string text = ReportCallText ? Describe(new object[] { (object)a1, (object)a2, (object)a3 }) : null;
                    long started = Begin(msg, id, "Message4067", text, remote, userObject);
                    bool handled = Handle4067(remote, context, a1, a2, a3);
                    End(handled, id, "Message4067", remote, userObject, started);
                    return true;
                }
                case 4068:
                {
                    int a1;
                    ok &= Marshaler.ReadInt32(msg, out a1);
                    int a2;
                    ok &= Marshaler.ReadInt32(msg, out a2);
                    bool a3;
                    ok &= Marshaler.ReadBool(msg, out a3);
                    if (!ok)
                        return false;
                    string text = ReportCallText ? Describe(new object[] { (object)a1, (object)a2, (object)a3 }) : null;
                    long started = Begin(msg, id, "Message4068", text, remote, userObject);
                    bool handled = Handle4068(remote, context, a1, a2, a3);
                    End(handled, id, "Message4068", remote, userObject, started);
                    return true;
                }
                default:
                    return true;
            }
        }
    }
}
