-- Tables of stock_rotation, for SQL Server. Written by vesk_sqlserver_schema; do not edit by hand.
-- Run in the program's database; run again after an upgrade, it adds the tables and indexes that are
-- missing and changes nothing else. The program never alters a production schema.
--
-- Before running it on a database in use:
-- - Each missing index is built offline over every row its table holds, which may be years of
--   rows: while it builds, every write to that table waits (the program's saves included).
--   Run it when the warehouse does not work.
-- - A UNIQUE index is not built while its table holds two rows with the same key: its CREATE
--   fails, the batches after it still run, and that index stays missing. The query in the
--   comment above each UNIQUE index lists such rows: settle them (keep one row of each key),
--   then run the script again.

IF OBJECT_ID(N'dbo.tQA2_STOCK_ROTATION_MASTER', N'U') IS NULL
BEGIN
    CREATE TABLE dbo.tQA2_STOCK_ROTATION_MASTER (
        ID int IDENTITY(1,1) PRIMARY KEY,
        CUST_ID varchar(20) NULL,
        RMA_NO varchar(50) NULL,
        DATE_RECEIVE date NULL,
        SHIPMENT_NO varchar(50) NULL,
        INVOICE_NO varchar(50) NULL,
        TOTAL_QTY_RECEIVED int NULL,
        BUY_IN_BY varchar(20) NULL,
        CREATED_BY varchar(20) NULL,
        DATE_CREATED datetime NULL DEFAULT CURRENT_TIMESTAMP
    );
END
GO
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE object_id = OBJECT_ID(N'dbo.tQA2_STOCK_ROTATION_MASTER') AND name = N'IX_tQA2_STOCK_ROTATION_MASTER_CUST_ID')
    CREATE INDEX IX_tQA2_STOCK_ROTATION_MASTER_CUST_ID ON dbo.tQA2_STOCK_ROTATION_MASTER (CUST_ID);
GO
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE object_id = OBJECT_ID(N'dbo.tQA2_STOCK_ROTATION_MASTER') AND name = N'IX_tQA2_STOCK_ROTATION_MASTER_RMA_NO')
    CREATE INDEX IX_tQA2_STOCK_ROTATION_MASTER_RMA_NO ON dbo.tQA2_STOCK_ROTATION_MASTER (RMA_NO);
GO
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE object_id = OBJECT_ID(N'dbo.tQA2_STOCK_ROTATION_MASTER') AND name = N'IX_tQA2_STOCK_ROTATION_MASTER_DATE_RECEIVE')
    CREATE INDEX IX_tQA2_STOCK_ROTATION_MASTER_DATE_RECEIVE ON dbo.tQA2_STOCK_ROTATION_MASTER (DATE_RECEIVE);
GO
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE object_id = OBJECT_ID(N'dbo.tQA2_STOCK_ROTATION_MASTER') AND name = N'IX_tQA2_STOCK_ROTATION_MASTER_SHIPMENT_NO')
    CREATE INDEX IX_tQA2_STOCK_ROTATION_MASTER_SHIPMENT_NO ON dbo.tQA2_STOCK_ROTATION_MASTER (SHIPMENT_NO);
GO
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE object_id = OBJECT_ID(N'dbo.tQA2_STOCK_ROTATION_MASTER') AND name = N'IX_tQA2_STOCK_ROTATION_MASTER_INVOICE_NO')
    CREATE INDEX IX_tQA2_STOCK_ROTATION_MASTER_INVOICE_NO ON dbo.tQA2_STOCK_ROTATION_MASTER (INVOICE_NO);
GO

IF OBJECT_ID(N'dbo.tQA2_STOCK_ROTATION_DETAILS', N'U') IS NULL
BEGIN
    CREATE TABLE dbo.tQA2_STOCK_ROTATION_DETAILS (
        ID int IDENTITY(1,1) PRIMARY KEY,
        HEADER_ID int NOT NULL,
        BOX_ID varchar(50) NOT NULL,
        LOT_NO varchar(40) NULL,
        QTY int NULL,
        CREATED_BY varchar(20) NULL
    );
END
GO
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE object_id = OBJECT_ID(N'dbo.tQA2_STOCK_ROTATION_DETAILS') AND name = N'IX_tQA2_STOCK_ROTATION_DETAILS_HEADER_ID')
    CREATE INDEX IX_tQA2_STOCK_ROTATION_DETAILS_HEADER_ID ON dbo.tQA2_STOCK_ROTATION_DETAILS (HEADER_ID);
GO
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE object_id = OBJECT_ID(N'dbo.tQA2_STOCK_ROTATION_DETAILS') AND name = N'IX_tQA2_STOCK_ROTATION_DETAILS_BOX_ID')
    CREATE INDEX IX_tQA2_STOCK_ROTATION_DETAILS_BOX_ID ON dbo.tQA2_STOCK_ROTATION_DETAILS (BOX_ID);
GO
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE object_id = OBJECT_ID(N'dbo.tQA2_STOCK_ROTATION_DETAILS') AND name = N'IX_tQA2_STOCK_ROTATION_DETAILS_LOT_NO')
    CREATE INDEX IX_tQA2_STOCK_ROTATION_DETAILS_LOT_NO ON dbo.tQA2_STOCK_ROTATION_DETAILS (LOT_NO);
GO

IF OBJECT_ID(N'dbo.vmes_QALE', N'U') IS NULL
BEGIN
    CREATE TABLE dbo.vmes_QALE (
        SHIP_REQ_ID varchar(30) NULL,
        INVOICE_NO varchar(20) NULL,
        QEL_LOT_NO varchar(20) NULL,
        LINE_ITEM varchar(20) NULL,
        CUST_ID varchar(10) NULL,
        DEVICE_TYPE varchar(40) NULL,
        SALES_ORDER varchar(30) NULL,
        SHIP_DATE datetime NULL,
        LOT_QTY varchar(10) NULL,
        TOTAL_QTY int NULL,
        USER_ID varchar(20) NULL,
        TIMEPRINT datetime NULL,
        BOX_ID varchar(100) NULL
    );
END
GO

